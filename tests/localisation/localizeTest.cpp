// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "localisation/LocaleFixture.h"
#include "localisation/i18n.h"
#include "localisation/localize.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Text.h"

namespace {
// Writes its tag and the language into a list each time it is asked to render.
class RenderProbe : public localizeBase {
    CP_COMPONENT(RenderProbe)
  public:
    // Borrowed from the test, so the list must outlive the last render. It is null until the test
    // sets it, as the component is created first and its fields are filled afterwards.
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void _doLocalize() override {
        if (out) out->push_back(tag + ":" + i18n::getLanguage());
    }
    // Forwards, so a render is recorded whichever of the two functions is called.
    void doLocalize() override { _doLocalize(); }
};
}  // namespace

class localizeTest : public LocaleFixture {
  protected:
    // The table must exist before the first label, because creating a label loads it.
    void SetUp() override {
        LocaleFixture::SetUp();
        writeTable(kTable);
    }
    // An object with a text label and a `localize` on `key`, built from a template as the
    // scenes build them.
    Text* label(const std::string& key, bool withText = true) {
        // The placeholder text shows whether the label was rendered at all. Without a Text
        // component the function returns null, although the object and its localize exist.
        Json comps = Json::array();
        if (withText) comps.push_back({{"type", "Text"}, {"text", "placeholder"}});
        comps.push_back({{"type", "localize"}, {"key", key}});
        Prefab p("test-label", Json{{"name", "L_" + key}, {"components", comps}});
        GameObject* g = world().Instantiate(p);
        return g->GetComponent<Text>();
    }
};

TEST_F(localizeTest, LabelRendersOnCreationAndOnEveryLanguageChange) {
    store().SetString("lang", "malay");
    Text* hello = label("hello");
    EXPECT_EQ(hello->text, "Helo");
    i18n::setLanguage("filipino");
    EXPECT_EQ(hello->text, "Kumusta");
    // This variant does not store the choice, yet it updates the labels just as setLanguage does.
    i18n::_setLanguage("english");
    EXPECT_EQ(hello->text, "Hello");
}

TEST_F(localizeTest, FirstLabelChoosesTheLanguage) {
    // Set before any label exists; creating the first one makes the choice from this locale.
    setLocale("ms_MY.UTF-8");
    Text* title = label("title");
    EXPECT_EQ(title->text, "Tajuk");
    EXPECT_TRUE(log.contains(LogLevel::Info, "set lang:malay"));
}

TEST_F(localizeTest, MissingKeyShowsTheKeyInEveryLanguage) {
    Text* t = label("no_such_key");
    EXPECT_EQ(t->text, "no_such_key");
    i18n::setLanguage("malay");
    EXPECT_EQ(t->text, "no_such_key");
}

TEST_F(localizeTest, EmptyKeyOrNoLabelDoesNothing) {
    Text* t = label("");
    EXPECT_EQ(t->text, "placeholder");
    i18n::setLanguage("malay");
    EXPECT_EQ(t->text, "placeholder");
    // The object stays in the world, so the language change below also runs its localize without a
    // Text to write to.
    EXPECT_EQ(label("hello", false), nullptr);  // no text label: no crash either
    i18n::setLanguage("filipino");
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST_F(localizeTest, LabelsOnOneKeyChangeTogetherInCreationOrder) {
    Text* a = label("hello");
    Text* b = label("hello");
    std::vector<std::string> order;
    // The two labels show that a shared key updates both, but not in which order; the probes
    // record that.
    for (const char* tag : {"p1", "p2"}) {
        auto* probe = world().CreateObject(tag)->AddComponent<RenderProbe>();
        probe->out = &order;
        probe->tag = tag;
        // Probes are registered by hand, and the expected list holds one entry for each, so a
        // second registration would show up as a repeat.
        i18n::regUpdate(probe);
    }
    i18n::setLanguage("malay");
    EXPECT_EQ(a->text, "Helo");
    EXPECT_EQ(b->text, "Helo");
    EXPECT_EQ(order, (std::vector<std::string>{"p1:malay", "p2:malay"}));
}

TEST_F(localizeTest, DestroyedLabelsAreSkipped) {
    Text* keep = label("hello");
    Text* gone = label("title");
    world().Destroy(gone->gameObject());
    // Lets the destruction take effect before the language changes. From here on the pointer to
    // the destroyed label must not be used.
    step();
    i18n::setLanguage("filipino");
    EXPECT_EQ(keep->text, "Kumusta");
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(localizeTest, UnregAllStopsReRendering) {
    Text* t = label("hello");
    // Drops the registration but not the label, which keeps the English text it already had.
    i18n::unregAll();
    i18n::setLanguage("malay");
    EXPECT_EQ(t->text, "Hello");
}

TEST_F(localizeTest, TestLocalizePreviewsAColumn) {
    Text* t = label("hello");
    // Renders this one label from the named column; the current language stays as it was, as the
    // last check shows.
    t->gameObject()->GetComponent<localize>()->testLocalize("filipino");
    EXPECT_EQ(t->text, "Kumusta");
    EXPECT_EQ(i18n::getLanguage(), "english");
}
