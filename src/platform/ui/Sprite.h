// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"

// An image asset: a PNG under the assets root, or one of the renderer's built-in shapes
// ("builtin:white", "builtin:circle"). The renderer owns the texture; `pixelWidth`/`pixelHeight`
// come from the PNG header without decoding it.
class Sprite : public Object {
  public:
    explicit Sprite(std::string resourcePath, std::string file = {}, int w = 0, int h = 0)
        : path_(std::move(resourcePath)), file_(std::move(file)), w_(w), h_(h) {}
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }  // empty for built-ins
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    bool builtin() const { return file_.empty(); }
    // A file refused before decoding (see ImageCheck): reported once, drawn as nothing.
    bool refused() const { return refused_; }
    void SetRefused() { refused_ = true; }
    static std::shared_ptr<Sprite> Builtin(const std::string& name);  // "builtin:" + name

  private:
    std::string path_;
    std::string file_;
    int w_, h_;
    bool refused_ = false;
};
