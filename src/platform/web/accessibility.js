// SPDX-License-Identifier: MIT
// What assistive technology finds on the page, run before the program starts. The game draws
// on a canvas, which a screen reader cannot read: the game sends the controls of its front-most
// panel (WebAccessibility.cpp) and they become real buttons over the canvas, each where its
// picture is and labelled in the game's language, but invisible until focused. Pressing one
// hands its path back to the game, which presses the control through its own event system.
// What a sighted player sees change is spoken through a polite live region.
(function () {
  var a11y = {};
  Module.clusterpopA11y = a11y;
  var layer = null;
  var status = null;
  var buttons = {}; // path -> element
  var refocus = false; // the focused control went away with nothing to take its place

  function setUp() {
    if (layer) return;
    var style = document.createElement("style");
    // Transparent: the canvas under it is what a sighted player sees. The pointer goes through
    // to the canvas as before; the outline shows a keyboard's focus on the drawn control.
    style.textContent =
      "#a11y-layer{position:fixed;inset:0;pointer-events:none;z-index:1}" +
      "#a11y-layer button{position:absolute;margin:0;padding:0;border:0;background:transparent;" +
      "color:transparent;font-size:1px;pointer-events:none;border-radius:16px;outline:none}" +
      "#a11y-layer button:focus-visible{outline:3px solid #fff;" +
      "box-shadow:0 0 0 6px #0b1240,inset 0 0 0 3px #0b1240}" +
      "#a11y-status{position:fixed;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);" +
      "clip-path:inset(50%);white-space:nowrap}";
    document.head.appendChild(style);
    layer = document.createElement("div");
    layer.id = "a11y-layer";
    status = document.createElement("div");
    status.id = "a11y-status";
    status.setAttribute("role", "status");
    status.setAttribute("aria-live", "polite");
    status.setAttribute("aria-atomic", "true");
    document.body.appendChild(layer);
    document.body.appendChild(status);
    layer.addEventListener("click", function (e) {
      var b = e.target.closest ? e.target.closest("button") : null;
      if (!b || !b.dataset.path || b.getAttribute("aria-disabled") === "true") return;
      e.preventDefault();
      if (Module.calledRun)
        Module.ccall("clusterpop_a11y_press", null, ["string"], [b.dataset.path]);
    });
  }

  // SDL listens for keys on the whole window and cancels Tab's default, which would leave a
  // keyboard no way into the layer; Enter and Space on a focused button are that button's,
  // not the board's.
  // The arrows are the board's cursor: they leave the layer, so the Enter that follows pops the
  // cursor's ball instead of pressing the button last focused.
  function ownKeys(e) {
    var inLayer = layer && layer.contains(document.activeElement);
    if (inLayer && e.type === "keydown" && /^Arrow/.test(e.key)) {
      document.activeElement.blur();
      return;
    }
    if (e.key === "Tab" || (inLayer && (e.key === "Enter" || e.key === " "))) e.stopPropagation();
  }
  ["keydown", "keyup", "keypress"].forEach(function (type) {
    window.addEventListener(type, ownKeys, true);
  });

  function sameOrder(list) {
    var kids = layer.children;
    if (kids.length !== list.length) return false;
    for (var i = 0; i < list.length; ++i) if (kids[i].dataset.path !== list[i].path) return false;
    return true;
  }

  a11y.controls = function (s) {
    setUp();
    var canvas = Module.canvas || document.getElementById("canvas");
    if (canvas) {
      canvas.setAttribute("role", "img");
      canvas.setAttribute("aria-label", s.canvas || "");
    }
    if (s.lang) {
      layer.lang = s.lang;
      status.lang = s.lang;
    }
    if (s.title) {
      layer.setAttribute("role", "group");
      layer.setAttribute("aria-label", s.title);
    } else {
      layer.removeAttribute("role");
      layer.removeAttribute("aria-label");
    }
    var focused = document.activeElement;
    var hadFocus = layer.contains(focused);
    var list = s.controls || [];
    var keep = {};
    list.forEach(function (c) {
      keep[c.path] = true;
    });
    Object.keys(buttons).forEach(function (path) {
      if (keep[path]) return;
      buttons[path].remove();
      delete buttons[path];
    });
    list.forEach(function (c) {
      var b = buttons[c.path];
      if (!b) {
        b = document.createElement("button");
        b.type = "button";
        b.dataset.path = c.path;
        buttons[c.path] = b;
      }
      if (b.getAttribute("aria-label") !== c.label) b.setAttribute("aria-label", c.label);
      if (typeof c.on === "boolean") {
        b.setAttribute("role", "switch");
        b.setAttribute("aria-checked", c.on ? "true" : "false");
      } else {
        b.removeAttribute("role");
        b.removeAttribute("aria-checked");
      }
      if (c.enabled === false) b.setAttribute("aria-disabled", "true");
      else b.removeAttribute("aria-disabled");
      var r = c.rect || [0, 0, 0, 0];
      b.style.left = r[0] + "px";
      b.style.top = r[1] + "px";
      b.style.width = r[2] + "px";
      b.style.height = r[3] + "px";
    });
    if (!sameOrder(list)) list.forEach(function (c) {
      layer.appendChild(buttons[c.path]);
    });
    // A keyboard that was on the layer stays on it: on the same control where it is still
    // there, else on the first control of what came in front (after an interlude with no
    // controls, such as a level's intro card, once there is one again).
    if (hadFocus && !layer.contains(document.activeElement)) {
      var target = focused && layer.contains(focused) ? focused : layer.firstElementChild;
      if (target) target.focus();
      else refocus = true;
    } else if (refocus && layer.firstElementChild) {
      var idle = !document.activeElement || document.activeElement === document.body;
      if (idle) layer.firstElementChild.focus();
      refocus = false;
    }
  };

  a11y.announce = function (text) {
    setUp();
    // The same words twice are still news (two pops that end on the same score cannot, but
    // two identical toasts can): a changed text is what makes the region speak.
    status.textContent = status.textContent === text ? text + "\u00a0" : text;
  };
})();
