// What the account cluster answers, and what the forms say when they cannot ask it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "net/record.h"

namespace craterwind::session {

inline constexpr int codeSuccess = 0;
inline constexpr int codeRefused = 1;

struct LoginResponse {
  std::string email;
  std::string tempId;
  int code = 0;
  std::string msg;
  bool isconfirm = false;
  bool drequest = false;
  CRATERWIND_KEYS(email, tempId, code, msg, isconfirm, drequest);

  // An absent code reads as success, so the code alone would admit the reply {}.
  bool Admits() const { return code == codeSuccess && !tempId.empty(); }
  std::string_view Refusal() const {
    return code == codeRefused ? "Invalid Data" : "Corruption detected";
  }
};

struct CreateResponse {
  int code = 0;
  std::string msg;
  CRATERWIND_KEYS(code, msg);
};

inline constexpr std::string_view noConnection = "Error connecting to the server...";
// How long a notice stays, and how long a refused form's button rests.
inline constexpr float noticeSeconds = 2;

struct FormCheck {
  bool failed = false;
  std::string_view text;
};

// Empty when the form may be sent.
constexpr std::string_view FirstProblem(std::initializer_list<FormCheck> checks) {
  for (const FormCheck& check : checks) {
    if (check.failed) return check.text;
  }
  return {};
}

}  // namespace craterwind::session
