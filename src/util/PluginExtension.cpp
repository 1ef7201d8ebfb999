// SPDX-License-Identifier: MIT
#include "util/PluginExtension.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

// Collects stateless helpers for transforms, clicks, random spreads and a small key-value text.
// The setters for one axis read the whole vector, change one part and write it back, so the other
// axes keep their values; those with "Local" in the name work relative to the parent. Transform
// helpers need a valid object, while OnClick and SetColorAlpha accept null and do nothing.
// AddValText and GetValText share the form ";key=value" and must change together.
void PluginExtension::SetX(GameObject* transform, float x) {
    Vec3 p = transform->position();
    p.x = x;
    transform->setPosition(p);
}
void PluginExtension::SetY(GameObject* transform, float y) {
    Vec3 p = transform->position();
    p.y = y;
    transform->setPosition(p);
}
void PluginExtension::SetZ(GameObject* transform, float z) {
    Vec3 p = transform->position();
    p.z = z;
    transform->setPosition(p);
}
// Ignores the target's z, so the object keeps its depth.
void PluginExtension::SetPosition2D(GameObject* transform, Vec3 target) {
    Vec3 p = transform->position();
    p.x = target.x;
    p.y = target.y;
    transform->setPosition(p);
}
void PluginExtension::SetLocalX(GameObject* transform, float x) {
    Vec3 p = transform->localPosition();
    p.x = x;
    transform->setLocalPosition(p);
}
void PluginExtension::SetLocalY(GameObject* transform, float y) {
    Vec3 p = transform->localPosition();
    p.y = y;
    transform->setLocalPosition(p);
}
void PluginExtension::SetLocalZ(GameObject* transform, float z) {
    Vec3 p = transform->localPosition();
    p.z = z;
    transform->setLocalPosition(p);
}
void PluginExtension::MoveLocalX(GameObject* transform, float deltaX) {
    MoveLocalXYZ(transform, deltaX, 0, 0);
}
void PluginExtension::MoveLocalY(GameObject* transform, float deltaY) {
    MoveLocalXYZ(transform, 0, deltaY, 0);
}
void PluginExtension::MoveLocalZ(GameObject* transform, float deltaZ) {
    MoveLocalXYZ(transform, 0, 0, deltaZ);
}
void PluginExtension::MoveLocalXYZ(GameObject* transform, float deltaX, float deltaY,
                                   float deltaZ) {
    Vec3 p = transform->localPosition();
    transform->setLocalPosition({p.x + deltaX, p.y + deltaY, p.z + deltaZ});
}
void PluginExtension::SetLocalScaleX(GameObject* transform, float x) {
    Vec3 s = transform->localScale();
    s.x = x;
    transform->setLocalScale(s);
}
void PluginExtension::SetLocalScaleY(GameObject* transform, float y) {
    Vec3 s = transform->localScale();
    s.y = y;
    transform->setLocalScale(s);
}
void PluginExtension::SetLocalScaleZ(GameObject* transform, float z) {
    Vec3 s = transform->localScale();
    s.z = z;
    transform->setLocalScale(s);
}

void PluginExtension::Log2List(const std::vector<std::optional<std::string>>& v) {
    std::string line;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) line += ", ";
        // An empty optional is written as the word null, so "a", none, "b" gives "a, null, b".
        line += v[i] ? *v[i] : "null";
    }
    Log::Info(line);
}

void PluginExtension::OnClick(GameObject* obj, const std::string& name, std::function<void()> act) {
    if (!obj) return;
    GameObject* child = obj->Find(name);
    Button* button = child ? child->GetComponent<Button>() : nullptr;
    // A missing child and a child without a Button end in the same warning, and `act` is dropped;
    // a null `obj` returns earlier without a message.
    if (!button) {
        Log::Warning("button " + name + " not found");
        return;
    }
    button->AddListener(std::move(act));
}

void PluginExtension::OnClick(Component* obj, const std::string& name, std::function<void()> act) {
    if (!obj || !obj->gameObject()) return;
    OnClick(obj->gameObject(), name, std::move(act));
}

void PluginExtension::Times(int count, const std::function<void()>& action) {
    // A count of zero or less runs nothing.
    for (int i = 0; i < count; ++i) action();
}

void PluginExtension::SetColorAlpha(Graphic* graphic, float a) {
    if (!graphic) return;
    Color c = graphic->color;
    c.a = a;
    graphic->color = c;
}

void PluginExtension::LookAt2D(GameObject* transform, Vec3 target, float angle) {
    Vec3 d = target - transform->position();
    // The factor turns radians into degrees, and the 90 taken off makes the object's up side face
    // the target. With `angle` 0, a target straight above gives 90 - 90 = 0 and one to the right
    // gives 0 - 90 = -90.
    transform->setRotation(std::atan2(d.y, d.x) * 57.29578f + angle - 90.0f);
}

void PluginExtension::LookAt2D(GameObject* transform, GameObject* target, float angle) {
    LookAt2D(transform, target->position(), angle);
}

float PluginExtension::Delta(float number, float delta) {
    // A negative spread (a negative number in DeltaPercent) spans the same interval.
    float d = std::fabs(delta);
    return number + Random::Range(-d, d);
}

float PluginExtension::DeltaPercent(float number, float percent) {
    // The percentage is a fraction: 200 with 0.1 gives a value between 180 and 220. For -200 the
    // spread is -20, and Delta takes its size, so the result lies between -220 and -180.
    return Delta(number, number * percent);
}

// Replaces the value of `key`, or appends the pair when it is absent. Setting "a" to 5 in
// ";a=1;b=2" keeps the rest from index 4 and gives ";a=5;b=2". Keys and values must not contain a
// semicolon, because that is where a value ends.
std::string PluginExtension::AddValText(const std::string& str, const std::string& key,
                                        const std::string& val) {
    // The semicolon in front makes the whole key match: "lv" is not found inside ";maxlv=3". The
    // first pair therefore needs its semicolon too.
    std::string mark = ";" + key + "=";
    size_t i = str.find(mark);
    if (i == std::string::npos) return str + mark + val;
    std::string head = str.substr(0, i) + mark + val;
    // Starts one past the mark's own semicolon, which would otherwise be found again as the end of
    // the value.
    size_t j = str.find(';', i + 1);
    if (j == std::string::npos) return head;
    return head + str.substr(j);
}

std::optional<std::string> PluginExtension::GetValText(const std::string& str,
                                                       const std::string& key) {
    std::string mark = ";" + key + "=";
    size_t i = str.find(mark);
    // No result means that the key is absent, whereas a key with nothing after it, as "a" in
    // ";a=;b=2", gives an empty string.
    if (i == std::string::npos) return std::nullopt;
    size_t start = i + mark.size();
    size_t j = str.find(';', start);
    if (j == std::string::npos) return str.substr(start);
    return str.substr(start, j - start);
}
