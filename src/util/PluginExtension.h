// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

class Component;
class GameObject;
class Graphic;

// Small class-level helpers, each taking the thing it works on first: value-list logging,
// click binding by child name, single-component transform setters, graphic opacity, 2D
// facing, random jitter, a ";key=value" string store and an in-place shuffle.
class PluginExtension {
  public:
    // --- transforms: each reads the vector once, changes the named components, writes it back
    static void SetX(GameObject* transform, float x);
    static void SetY(GameObject* transform, float y);
    static void SetZ(GameObject* transform, float z);
    // x and y of `target`; z stays.
    static void SetPosition2D(GameObject* transform, Vec3 target);
    static void SetLocalX(GameObject* transform, float x);
    static void SetLocalY(GameObject* transform, float y);
    static void SetLocalZ(GameObject* transform, float z);
    static void MoveLocalX(GameObject* transform, float deltaX);
    static void MoveLocalY(GameObject* transform, float deltaY);
    static void MoveLocalZ(GameObject* transform, float deltaZ);
    static void MoveLocalXYZ(GameObject* transform, float deltaX, float deltaY, float deltaZ);
    static void SetLocalScaleX(GameObject* transform, float x);
    static void SetLocalScaleY(GameObject* transform, float y);
    static void SetLocalScaleZ(GameObject* transform, float z);

    // --- logging: one information line, the values joined by ", ", "null" for absent ones
    // (nullptr, a null pointer or an empty optional).
    template <class... Args>
    static void Log2(const Args&... v) {
        std::vector<std::optional<std::string>> texts;
        texts.reserve(sizeof...(Args));
        (texts.push_back(OptionalText(v)), ...);
        Log2List(texts);
    }
    static void Log2List(const std::vector<std::optional<std::string>>& v);

    // --- click binding: adds `act` to the button on the child `name` (a name or a path of
    // names) of `obj`. A missing `obj` is ignored; a missing child or one without a button is
    // logged as the warning "button <name> not found". Binding twice calls `act` twice.
    static void OnClick(GameObject* obj, const std::string& name, std::function<void()> act);
    static void OnClick(Component* obj, const std::string& name, std::function<void()> act);

    static void Times(int count, const std::function<void()>& action);

    // Opacity only; red, green and blue stay.
    static void SetColorAlpha(Graphic* graphic, float a);

    // Turns `transform` about Z so that its local +Y points at `target`, then by `angle` more.
    static void LookAt2D(GameObject* transform, Vec3 target, float angle = 0);
    static void LookAt2D(GameObject* transform, GameObject* target, float angle = 0);

    // number + a uniform random value in [-delta, delta] (shared random source).
    static float Delta(float number, float delta);
    // number + a uniform random value in [-number * percent, number * percent].
    static float DeltaPercent(float number, float percent);

    // --- ";key=value" text: entries written ";" + key + "=" + value, one after the other;
    // a value ends at the next ';'.
    template <class V>
    static std::string AddVal(const std::string& str, const std::string& key, const V& val) {
        return AddValText(str, key, Text(val));
    }
    // The value of `key`, or none when the text has no such entry.
    template <class K>
    static std::optional<std::string> GetVal(const std::string& str, const K& key) {
        return GetValText(str, Text(key));
    }
    static std::string AddValText(const std::string& str, const std::string& key,
                                  const std::string& val);
    static std::optional<std::string> GetValText(const std::string& str, const std::string& key);

    // Fisher-Yates from the end. The same seed gives the same order; without one the clock
    // seeds the generator. Lists of 0 or 1 elements draw nothing.
    template <class List>
    static void Shuffle(List& list, std::optional<int> seed = std::nullopt) {
        std::mt19937 rng(
            seed ? static_cast<std::mt19937::result_type>(*seed)
                 : static_cast<std::mt19937::result_type>(
                       std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        std::size_t n = list.size();
        while (n > 1) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            std::size_t k = pick(rng);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // --- the text of a value as the helpers above write it
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(std::string_view s) { return std::string(s); }
    static std::string Text(const char* s) { return s ? s : "null"; }
    static std::string Text(std::nullptr_t) { return "null"; }
    static std::string Text(bool b) { return b ? "true" : "false"; }
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string Text(T v) {
        std::ostringstream os;
        os << +v;
        return os.str();
    }
    template <class T>
    static std::string Text(const std::optional<T>& v) {
        return v ? Text(*v) : "null";
    }
    template <class T>
    requires(!std::is_arithmetic_v<T> && requires(std::ostream & os, const T& t) {
        os << t;
    }) static std::string Text(const T& v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }
    static std::string Text(Vec3 v) { return v.ToString(); }

  private:
    template <class T>
    static std::optional<std::string> OptionalText(const T& v) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return std::nullopt;
        } else if constexpr (std::is_pointer_v<T>) {
            if (!v) return std::nullopt;
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)
                return std::string(v);
            else
                return Text(*v);
        } else if constexpr (requires {
                                 v.has_value();
                                 *v;
                             }) {
            if (!v.has_value()) return std::nullopt;
            return Text(*v);
        } else {
            return Text(v);
        }
    }
};
