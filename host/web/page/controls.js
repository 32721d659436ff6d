// The console's drawn controls (tools/picturegen/background.cpp) that a
// press of the mouse or a finger works as a key: the GAME A and GAME B
// buttons with their labels, and the LEFT and RIGHT dials with the arrow
// labels under them. Boxes in the picture's pixels; each works as the key
// the rules give its role (morvaine_key_role_*).
/* exported morvaineControls */
const morvaineControls = (() => {
  function keyFor(roleName) {
    for (let role = 0; role < Module._morvaine_key_role_count(); ++role)
      if (UTF8ToString(Module._morvaine_key_role_name(role)) === roleName) return Module._morvaine_key_role_code(role);
    throw new Error(`no key has the role ${roleName}`);
  }
  const control = (name, role, x, y, w, h) => ({
    name,
    role,
    x,
    y,
    w,
    h,
    get key() {
      return keyFor(role);
    },
  });
  const controls = [
    control('GAME A', 'game A', 626, 52, 126, 28),
    control('GAME B', 'game B', 626, 92, 126, 28),
    control('LEFT', 'left', 35, 291, 104, 141),
    control('RIGHT', 'right', 653, 291, 104, 141),
  ];

  function at(x, y) {
    return controls.find((c) => x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) ?? null;
  }

  return { at };
})();
