// Paints a display list of the machine's module into a canvas: the list's items are kept as
// the module last sent them, and only the areas it marked as changed are painted again, on
// whole device pixels at the screen's pixel ratio.
'use strict';

window.canvasPainter = (() => {
  // The picture files the desktop draws each named picture from.
  const pictureFiles = {
    lampOn0: 'RedLampOnS', lampOn1: 'YellowLampOnS', lampOn2: 'TinyblueOn',
    lampOff0: 'RedLampOffS', lampOff1: 'RedLampOffS', lampOff2: 'TinyblueOff', tapehead: 'tapehead',
  };
  for (let f = 0; f < 15; f++) pictureFiles[`tapedeck${f}`] = `tapedeck${f}`;
  for (const name of ['tavik', 'grill']) pictureFiles[name] = name;
  pictureFiles.logo = 'tavik';
  // A key's picture, keyOff{c}, keyDown{c} or keyUp{c}, by its colour's number.
  ['Black', 'Red', 'Grey', 'White', 'Green'].forEach((colour, c) => {
    for (const position of ['Off', 'Down', 'Up']) pictureFiles[`key${position}${c}`] = `${colour}Key${position}S`;
  });

  const pictures = new Map();

  // Every picture loaded before the machine is made: the module lays its canvases out by
  // their sizes.
  async function loadPictures() {
    const sizes = {};
    await Promise.all(Object.entries(pictureFiles).map(async ([name, file]) => {
      const image = new Image();
      image.src = `images/${file}.gif`;
      await image.decode();
      pictures.set(name, image);
      sizes[name] = [image.naturalWidth, image.naturalHeight];
    }));
    return sizes;
  }

  // The panels' colour names: X11's, which CSS knows but for the numbered ones.
  const x11 = {
    darkorange1: '#ff7f00', darkorange2: '#ee7600', darkorange3: '#cd6600', darkorange4: '#8b4500',
    orange1: '#ffa500', red1: '#ff0000', green1: '#00ff00', blue1: '#0000ff', yellow1: '#ffff00', navyblue: '#000080',
  };
  function colour(name) {
    const key = (name || 'black').toLowerCase().replace(/ /g, '');
    const grey = /^gr[ae]y(\d{1,3})$/.exec(key);
    if (grey) {
      const v = Math.round(Number(grey[1]) * 255 / 100);
      return `rgb(${v},${v},${v})`;
    }
    return x11[key] || key;
  }

  const fontPixels = (points) => points * 4 / 3;
  const font = (points) => `${fontPixels(points)}px Courier, "Courier New", "Liberation Mono", monospace`;

  function meets(a, b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  }

  function create(parent, whole, { left = 0, top = 0 } = {}) {
    const canvas = document.createElement('canvas');
    canvas.className = 'machineCanvas';
    canvas.style.left = `${left}px`;
    canvas.style.top = `${top}px`;
    canvas.style.width = `${whole.width}px`;
    canvas.style.height = `${whole.height}px`;
    parent.append(canvas);
    const ctx = canvas.getContext('2d');
    const items = whole.items;
    let ratio = 0;

    function paintItem(item) {
      switch (item.k) {
        case 0: {
          const image = pictures.get(item.i);
          if (image) ctx.drawImage(image, item.x, item.y);
          break;
        }
        case 1:
          ctx.fillStyle = colour(item.c);
          ctx.fillRect(item.x, item.y, item.w, item.h);
          break;
        case 2:
          // A pen along the box's edges, the right and bottom ones included, centred on the
          // edge's pixel (an odd pen covers as many pixels either side).
          ctx.strokeStyle = colour(item.c);
          ctx.lineWidth = item.pen || 1;
          ctx.strokeRect(item.x + 0.5, item.y + 0.5, item.w, item.h);
          break;
        case 3:
          ctx.strokeStyle = colour(item.c);
          ctx.lineWidth = 1;
          ctx.beginPath();
          ctx.moveTo(item.x + 0.5, item.y + 0.5);
          ctx.lineTo(item.x + item.w + 0.5, item.y + item.h + 0.5);
          ctx.stroke();
          break;
        case 4: {
          if (!item.t) break;
          ctx.save();
          if (item.clip) {
            ctx.beginPath();
            ctx.rect(...item.clip);
            ctx.clip();
          }
          ctx.font = font(item.p);
          ctx.fillStyle = colour(item.c);
          ctx.textBaseline = 'alphabetic';
          // The line's top at y, its baseline at the font's ascent below; a wrapped text's
          // lines where the module laid them out.
          const ascent = ctx.measureText(item.t).fontBoundingBoxAscent;
          for (const [text, dx, dy] of item.lines || [[item.t, 0, 0]]) ctx.fillText(text, item.x + dx, item.y + dy + ascent);
          ctx.restore();
          break;
        }
        default:
          break;
      }
    }

    function paintArea(area) {
      const x0 = Math.floor(area[0] * ratio), y0 = Math.floor(area[1] * ratio);
      const x1 = Math.ceil((area[0] + area[2]) * ratio), y1 = Math.ceil((area[1] + area[3]) * ratio);
      const covered = [x0 / ratio, y0 / ratio, (x1 - x0) / ratio, (y1 - y0) / ratio];
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
      ctx.fillStyle = colour(whole.background);
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      for (const item of items) {
        if (item.v && meets(item.r, covered)) paintItem(item);
      }
      ctx.restore();
    }

    // The whole canvas, when it is new or the pixel ratio changed.
    function paintAll() {
      ratio = window.devicePixelRatio || 1;
      canvas.width = Math.round(whole.width * ratio);
      canvas.height = Math.round(whole.height * ratio);
      paintArea([0, 0, whole.width, whole.height]);
    }

    // The list's changes as the module sends them: items as they stand now, areas to paint.
    function apply(changes) {
      for (const [index, item] of changes.items) items[index] = item;
      if (ratio !== (window.devicePixelRatio || 1)) {
        paintAll();
        return;
      }
      for (const area of changes.areas) paintArea(area);
    }

    // The same items painted whole into a canvas of their own: what the changes painted must
    // equal it.
    function paintedAfresh() {
      const fresh = create(document.createElement('div'), { ...whole, items: items.slice() });
      return fresh.canvas;
    }

    paintAll();
    return { canvas, apply, items: () => items, paintedAfresh };
  }

  return { loadPictures, create, colour };
})();
