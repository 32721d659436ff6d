// Windows virtual-key codes and the modifier mask for the page's key events,
// the same as the desktop game gives (host/sdl/keymap.cpp): letters, digits,
// F1 to F12, the keypad's digits and operators, and the named keys below;
// 0 for any other key.
/* exported morvaineKeymap */
const morvaineKeymap = (() => {
  const named = {
    Backspace: 8,
    Tab: 9,
    Enter: 13,
    Pause: 19,
    CapsLock: 20,
    Escape: 27,
    ' ': 32,
    PageUp: 33,
    PageDown: 34,
    End: 35,
    Home: 36,
    ArrowLeft: 37,
    ArrowUp: 38,
    ArrowRight: 39,
    ArrowDown: 40,
    PrintScreen: 44,
    Insert: 45,
    Delete: 46,
    Shift: 16,
    Control: 17,
    Alt: 18,
    AltGraph: 18,
    ContextMenu: 93,
    NumLock: 144,
    ScrollLock: 145,
    ';': 186,
    '=': 187,
    ',': 188,
    '-': 189,
  };
  // The keypad by where the key is, whatever Num Lock says.
  const keypad = {
    NumpadMultiply: 106,
    NumpadAdd: 107,
    NumpadSubtract: 109,
    NumpadDecimal: 110,
    NumpadDivide: 111,
    NumpadEnter: 0,
    NumpadEqual: 0,
    NumpadComma: 0,
  };

  function virtualKey(e) {
    if (e.code in keypad) return keypad[e.code];
    const pad = /^Numpad([0-9])$/.exec(e.code);
    if (pad) return 96 + Number(pad[1]);
    if (e.key === 'Meta' || e.key === 'OS') return e.location === 2 ? 92 : 91;
    // A letter by the layout's key, whatever Shift says; a digit by the key
    // of the number row it is on.
    if (/^[a-zA-Z]$/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    const digit = /^Digit([0-9])$/.exec(e.code);
    if (digit) return 48 + Number(digit[1]);
    const f = /^F([0-9]{1,2})$/.exec(e.key);
    if (f && Number(f[1]) >= 1 && Number(f[1]) <= 12) return 111 + Number(f[1]);
    return named[e.key] ?? 0;
  }

  function modifierMask(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // The keys the game answers to, as the rules say (morvaine_key_role); the
  // browser's own use of them is stopped.
  const isGameKey = (vk) => Module._morvaine_key_role(vk) >= 0;

  return { virtualKey, modifierMask, isGameKey };
})();
