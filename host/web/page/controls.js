// The console's drawn controls (tools/picturegen/background.cpp) that a
// press of the mouse or a finger works as a key: the GAME A and GAME B
// buttons with their labels, and the LEFT and RIGHT dials with the arrow
// labels under them. Boxes in the picture's pixels.
const morvaineControls = (() => {
  const controls = [
    { name: 'GAME A', key: 112, x: 626, y: 52, w: 126, h: 28 },
    { name: 'GAME B', key: 113, x: 626, y: 92, w: 126, h: 28 },
    { name: 'LEFT', key: 37, x: 35, y: 291, w: 104, h: 141 },
    { name: 'RIGHT', key: 39, x: 653, y: 291, w: 104, h: 141 },
  ];

  function at(x, y) {
    return controls.find((c) => x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) ?? null;
  }

  return { at };
})();
