#pragma once

namespace devserver {

// The `status` of a reply that failed; `msg` then carries one of the codes below.
inline constexpr int kFailureStatus = 500;
inline constexpr int kSuccessStatus = 200;

// Codes from the client's message table, named for what this server means by them.
inline constexpr int kCodeUnknownWord = 1000;      // "no such value": the request word is not served here
inline constexpr int kCodeMalformedRequest = 1001; // "bad value": the body is not data=<JSON object>
inline constexpr int kCodeBadLoginKeys = 4004;     // the userId/token pair is not a live session
inline constexpr int kCodeHandlerFailed = 5204;    // "error": the server could not compute the answer

} // namespace devserver
