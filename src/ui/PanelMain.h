// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class Text;

// The main menu: play the classic game, play Tumble, settings and, on the desktop, quit (phones
// and browsers leave a game by their own means, so there the button is hidden); each start
// button shows the level its way of play resumes at. On the very first run it points the
// tutorial spotlight at the start button.
class PanelMain : public Singleton<PanelMain> {
    CP_COMPONENT(PanelMain)
  public:
    Ref<Button> BtnSet;
    Ref<Button> BtnStart;
    Ref<Button> BtnTumble;
    Ref<Button> BtnRecords;
    Ref<Text> startLevel;
    Ref<Text> tumbleLevel;
    Ref<Button> BtnQuit;  // optional

    // The quit question, the game's own dialog, asked by the Quit button and by Escape on the
    // menu (the desktop only: phones and browsers leave the game their own way).
    static void AskToQuit();

    void Start() override;
    void OnEnable() override;
    // A language chosen in settings over the menu: the level captions follow it, as the
    // localised labels beside them do.
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void showLevels();
    void OnClickStart();
    void OnClickTumble();
    void begin(bool tumble);
    static void play(bool tumble);
    void OnClickSet();
    void OnClickQuit();
    void closeQuitGap();
    std::string levelsLang_;  // the language the level captions were written in
};
