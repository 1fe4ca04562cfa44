// The headless harness lives here.
