// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>

// A template or scene that cannot be built; the message names the file and the field.
class TemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
