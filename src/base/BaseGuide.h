#pragma once
// One step of the tutorial's script. Only what the login's hand-over reads
// stands here so far; the tutorial fills in the rest.
class BaseGuide {
public:
    BaseGuide(int guideId, int stepIndex) : n_id(guideId), n_step_index(stepIndex) {}
    // The guide the step belongs to (1001 is the tutorial battle).
    int getId() const { return n_id; }
    // The 1-based number of the step within its guide.
    int getStepIndex() const { return n_step_index; }

private:
    int n_id;
    int n_step_index;
};
