// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

// A shader name with named float and vector parameters. The SDL renderer knows the few
// shaders the game uses ("spotlight": "_Center", "_Silder"; "refresh": "_Interval").
// Copies are independent: `std::make_shared<Material>(*other)`.
class Material : public Object {
  public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    const std::string& shader() const { return shader_; }
    void setShader(std::string s) { shader_ = std::move(s); }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    Vec4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, Vec4 v) { vectors_[name] = v; }
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& vectors() const { return vectors_; }

  private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
};
