// The console's drawn controls that a press of the mouse or a finger works
// as a key: the GAME A and GAME B buttons with their labels, and the LEFT
// and RIGHT dials with the labels under them. Their boxes, in the picture's
// pixels, their names and their keys are the program's
// (scene/console_face.h, morvaine_control_*), read once it runs. The same
// controls are made the large buttons of the touch pad (#pad), which
// page/layout.js places where the console leaves room for it.
/* exported morvaineControls */
const morvaineControls = (() => {
  let controls = null;
  function all() {
    if (controls) return controls;
    controls = [];
    for (let i = 0; i < Module._morvaine_control_count(); ++i) {
      const box = new Int32Array(HEAPU8.buffer, Module._morvaine_control_box(i), 4);
      controls.push({
        name: UTF8ToString(Module._morvaine_control_name(i)),
        key: Module._morvaine_control_key(i),
        x: box[0],
        y: box[1],
        w: box[2],
        h: box[3],
      });
    }
    return controls;
  }

  // The control under a point of the picture, or null.
  function at(x, y) {
    return all().find((c) => x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) ?? null;
  }

  // The touch pad's buttons, each pressing its control's key by
  // press(key); a button worked from the keyboard (a click with no
  // pointer) does too.
  function makePad(pad, press) {
    for (const c of all()) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = `control-${c.name.toLowerCase().replace(/ /g, '-')}`;
      button.textContent = c.name;
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        press(c.key);
      });
      button.addEventListener('click', (e) => {
        if (e.detail === 0) press(c.key);
      });
      pad.appendChild(button);
    }
  }

  return { all, at, makePad };
})();
