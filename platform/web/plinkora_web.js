// The browser side of the back end: the canvas (WebGL, else 2D), Web Audio, the page's
// pointer, touch and key events, the store's IndexedDB transactions, fetch, links,
// notifications and the persistent files. Linked into the wasm build with --js-library;
// every function that touches the page runs on the main thread (proxied from a worker).

var LibraryPlinkora = {
  $PLK: {
    canvas: null,
    gfx: null,
    audio: null,
    db: null,
    timers: {},

    canvasElement: function() {
      return Module['canvas'] || document.getElementById('game');
    },
    withString: function(text, f) {
      var top = stackSave();
      try {
        return f(allocateUTF8OnStack(text));
      } finally {
        stackRestore(top);
      }
    },

    // WebGL 1: one program, sprites and text alike as tinted textured triangles.
    openGl: function(canvas) {
      var gl = null;
      try {
        gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
                                         stencil: false, premultipliedAlpha: false,
                                         preserveDrawingBuffer: false});
      } catch (e) {
        gl = null;
      }
      if (!gl) return null;
      var g = {kind: 2, gl: gl, textures: [null], lost: false, droppedTextures: false};
      g.setup = function() {
        var vs = gl.createShader(gl.VERTEX_SHADER);
        gl.shaderSource(vs,
          'attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 size;' +
          'varying vec2 vt; varying vec4 vc;' +
          'void main() { vt = t; vc = c;' +
          ' gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0); }');
        gl.compileShader(vs);
        var fs = gl.createShader(gl.FRAGMENT_SHADER);
        gl.shaderSource(fs,
          'precision mediump float; varying vec2 vt; varying vec4 vc; uniform sampler2D tex;' +
          'void main() { gl_FragColor = texture2D(tex, vt) * vc; }');
        gl.compileShader(fs);
        var prog = gl.createProgram();
        gl.attachShader(prog, vs);
        gl.attachShader(prog, fs);
        gl.linkProgram(prog);
        if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return false;
        gl.useProgram(prog);
        g.size = gl.getUniformLocation(prog, 'size');
        g.buffer = gl.createBuffer();
        gl.bindBuffer(gl.ARRAY_BUFFER, g.buffer);
        var p = gl.getAttribLocation(prog, 'p');
        var t = gl.getAttribLocation(prog, 't');
        var c = gl.getAttribLocation(prog, 'c');
        gl.enableVertexAttribArray(p);
        gl.enableVertexAttribArray(t);
        gl.enableVertexAttribArray(c);
        gl.vertexAttribPointer(p, 2, gl.FLOAT, false, 32, 0);
        gl.vertexAttribPointer(t, 2, gl.FLOAT, false, 32, 8);
        gl.vertexAttribPointer(c, 4, gl.FLOAT, false, 32, 16);
        gl.uniform1i(gl.getUniformLocation(prog, 'tex'), 0);
        gl.enable(gl.BLEND);
        // The desktop blends straight alpha: colour by its alpha over what is there.
        gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
        g.vertices = new Float32Array(6 * 8 * 256);
        return true;
      };
      if (!g.setup()) return null;
      canvas.addEventListener('webglcontextlost', function(e) {
        e.preventDefault();
        g.lost = true;
      });
      canvas.addEventListener('webglcontextrestored', function() {
        g.lost = false;
        g.textures = [null];
        g.setup();
        g.droppedTextures = true;
      });
      g.maxTexture = function() { return gl.getParameter(gl.MAX_TEXTURE_SIZE) | 0; };
      g.create = function(w, h) {
        var tex = gl.createTexture();
        if (!tex) return 0;
        gl.bindTexture(gl.TEXTURE_2D, tex);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        if (gl.getError() !== gl.NO_ERROR) {
          gl.deleteTexture(tex);
          return 0;
        }
        g.textures.push({tex: tex, w: w, h: h});
        return g.textures.length - 1;
      };
      g.rows = function(id, y, rows, bytes) {
        var t = g.textures[id];
        if (!t) return false;
        gl.bindTexture(gl.TEXTURE_2D, t.tex);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, y, t.w, rows, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
        return gl.getError() === gl.NO_ERROR;
      };
      g.free = function(id) {
        var t = g.textures[id];
        if (t) gl.deleteTexture(t.tex);
        g.textures[id] = null;
      };
      g.begin = function(r, gr, b, w, h) {
        gl.viewport(0, 0, w, h);
        gl.uniform2f(g.size, w, h);
        gl.clearColor(r, gr, b, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
      };
      g.draw = function(id, q, count) {
        var t = g.textures[id];
        if (!t || count === 0) return;
        if (g.vertices.length < count * 48) g.vertices = new Float32Array(count * 48 * 2);
        var v = g.vertices, o = 0;
        for (var i = 0; i < count; ++i) {
          var k = i * 14;
          var x0 = q[k], y0 = q[k + 1], x1 = q[k + 2], y1 = q[k + 3], x3 = q[k + 4], y3 = q[k + 5];
          var x2 = x1 + x3 - x0, y2 = y1 + y3 - y0;
          var u0 = q[k + 6], v0 = q[k + 7], u1 = q[k + 8], v1 = q[k + 9];
          var r = q[k + 10], gg = q[k + 11], b = q[k + 12], a = q[k + 13];
          var corners = [x0, y0, u0, v0, x1, y1, u1, v0, x2, y2, u1, v1,
                         x0, y0, u0, v0, x2, y2, u1, v1, x3, y3, u0, v1];
          for (var c = 0; c < 24; c += 4) {
            v[o++] = corners[c]; v[o++] = corners[c + 1]; v[o++] = corners[c + 2];
            v[o++] = corners[c + 3]; v[o++] = r; v[o++] = gg; v[o++] = b; v[o++] = a;
          }
        }
        gl.bindTexture(gl.TEXTURE_2D, t.tex);
        gl.bufferData(gl.ARRAY_BUFFER, v.subarray(0, o), gl.STREAM_DRAW);
        gl.drawArrays(gl.TRIANGLES, 0, count * 6);
      };
      g.end = function() {};
      g.read = function(w, h, out) {
        var rows = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rows);
        for (var y = 0; y < h; ++y) {
          out.set(rows.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
        }
        return true;
      };
      return g;
    },

    // The 2D canvas: each quad a transformed drawImage; a tint other than white draws from
    // a small cache of tinted copies.
    open2d: function(canvas) {
      var ctx = null;
      try {
        ctx = canvas.getContext('2d', {alpha: false});
      } catch (e) {
        ctx = null;
      }
      if (!ctx) return null;
      var g = {kind: 1, ctx: ctx, textures: [null], tinted: new Map(), droppedTextures: false};
      g.maxTexture = function() { return 8192; };
      g.surface = function(w, h) {
        if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        return c;
      };
      g.create = function(w, h) {
        var c = g.surface(w, h);
        g.textures.push({canvas: c, ctx: c.getContext('2d'), w: w, h: h, version: 0});
        return g.textures.length - 1;
      };
      g.rows = function(id, y, rows, bytes) {
        var t = g.textures[id];
        if (!t) return false;
        var data = new ImageData(new Uint8ClampedArray(bytes), t.w, rows);
        t.ctx.putImageData(data, 0, y);
        t.version++;
        return true;
      };
      g.free = function(id) {
        g.textures[id] = null;
        g.tinted.forEach(function(value, key) {
          if (value.id === id) g.tinted.delete(key);
        });
      };
      g.tint = function(id, t, sx, sy, sw, sh, r, gg, b) {
        var key = id + ':' + t.version + ':' + sx + ',' + sy + ',' + sw + ',' + sh + ':' +
                  r + ',' + gg + ',' + b;
        var hit = g.tinted.get(key);
        if (hit) {
          g.tinted.delete(key);
          g.tinted.set(key, hit);
          return hit.canvas;
        }
        var w = Math.max(1, Math.ceil(sw)), h = Math.max(1, Math.ceil(sh));
        var c = g.surface(w, h), x = c.getContext('2d');
        x.drawImage(t.canvas, sx, sy, sw, sh, 0, 0, w, h);
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = 'rgb(' + r + ',' + gg + ',' + b + ')';
        x.fillRect(0, 0, w, h);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(t.canvas, sx, sy, sw, sh, 0, 0, w, h);
        g.tinted.set(key, {canvas: c, id: id});
        if (g.tinted.size > 512) g.tinted.delete(g.tinted.keys().next().value);
        return c;
      };
      g.begin = function(r, gr, b, w, h) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(gr * 255) + ',' +
                        Math.round(b * 255) + ')';
        ctx.fillRect(0, 0, w, h);
        ctx.imageSmoothingEnabled = true;
      };
      g.draw = function(id, q, count) {
        var t = g.textures[id];
        if (!t) return;
        for (var i = 0; i < count; ++i) {
          var k = i * 14;
          var sx = q[k + 6] * t.w, sy = q[k + 7] * t.h;
          var sw = (q[k + 8] - q[k + 6]) * t.w, sh = (q[k + 9] - q[k + 7]) * t.h;
          if (!(sw > 0) || !(sh > 0)) continue;
          var r = Math.round(q[k + 10] * 255), gg = Math.round(q[k + 11] * 255);
          var b = Math.round(q[k + 12] * 255);
          var src = t.canvas, dw = sw, dh = sh;
          if (r !== 255 || gg !== 255 || b !== 255) {
            src = g.tint(id, t, sx, sy, sw, sh, r, gg, b);
            dw = src.width;
            dh = src.height;
            sx = 0;
            sy = 0;
          }
          ctx.setTransform((q[k + 2] - q[k]) / dw, (q[k + 3] - q[k + 1]) / dw,
                           (q[k + 4] - q[k]) / dh, (q[k + 5] - q[k + 1]) / dh, q[k], q[k + 1]);
          ctx.globalAlpha = q[k + 13];
          ctx.drawImage(src, sx, sy, dw, dh, 0, 0, dw, dh);
        }
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
      };
      g.end = function() {};
      g.read = function(w, h, out) {
        out.set(ctx.getImageData(0, 0, w, h).data);
        return true;
      };
      return g;
    }
  },

  plk_gfx_open__deps: ['$PLK'],
  plk_gfx_open__proxy: 'sync',
  plk_gfx_open__sig: 'ii',
  plk_gfx_open: function(preferred) {
    var canvas = PLK.canvasElement();
    if (!canvas) return 0;
    PLK.canvas = canvas;
    var choice = Module['plinkoraRenderer'] || '';
    var g = null;
    if (choice !== '2d' && preferred !== 1) g = PLK.openGl(canvas);
    if (!g) g = PLK.open2d(canvas);
    PLK.gfx = g;
    return g ? g.kind : 0;
  },

  plk_gfx_size__deps: ['$PLK'],
  plk_gfx_size__proxy: 'sync',
  plk_gfx_size__sig: 'vii',
  plk_gfx_size: function(widthOut, heightOut) {
    var c = PLK.canvas;
    var w = 0, h = 0;
    if (c) {
      var dpr = window.devicePixelRatio || 1;
      var rect = c.getBoundingClientRect();
      w = Math.max(1, Math.round(rect.width * dpr));
      h = Math.max(1, Math.round(rect.height * dpr));
      if (c.width !== w) c.width = w;
      if (c.height !== h) c.height = h;
    }
    HEAP32[widthOut >> 2] = w;
    HEAP32[heightOut >> 2] = h;
  },

  plk_gfx_max_texture__deps: ['$PLK'],
  plk_gfx_max_texture__proxy: 'sync',
  plk_gfx_max_texture__sig: 'i',
  plk_gfx_max_texture: function() {
    return PLK.gfx ? PLK.gfx.maxTexture() : 0;
  },

  plk_gfx_texture__deps: ['$PLK'],
  plk_gfx_texture__proxy: 'sync',
  plk_gfx_texture__sig: 'iii',
  plk_gfx_texture: function(w, h) {
    return PLK.gfx ? PLK.gfx.create(w, h) : 0;
  },

  plk_gfx_rows__deps: ['$PLK'],
  plk_gfx_rows__proxy: 'sync',
  plk_gfx_rows__sig: 'iiiii',
  plk_gfx_rows: function(id, y, rows, ptr) {
    var g = PLK.gfx;
    var t = g && g.textures[id];
    if (!t) return 0;
    // A copy: a view of the wasm memory may not go to WebGL from a shared buffer.
    var bytes = HEAPU8.slice(ptr, ptr + t.w * rows * 4);
    return g.rows(id, y, rows, bytes) ? 1 : 0;
  },

  plk_gfx_free__deps: ['$PLK'],
  plk_gfx_free__proxy: 'sync',
  plk_gfx_free__sig: 'vi',
  plk_gfx_free: function(id) {
    if (PLK.gfx) PLK.gfx.free(id);
  },

  plk_gfx_begin__deps: ['$PLK'],
  plk_gfx_begin__proxy: 'sync',
  plk_gfx_begin__sig: 'vfff',
  plk_gfx_begin: function(r, g, b) {
    if (PLK.gfx && PLK.canvas) PLK.gfx.begin(r, g, b, PLK.canvas.width, PLK.canvas.height);
  },

  plk_gfx_draw__deps: ['$PLK'],
  plk_gfx_draw__proxy: 'sync',
  plk_gfx_draw__sig: 'viii',
  plk_gfx_draw: function(id, ptr, count) {
    if (!PLK.gfx) return;
    PLK.gfx.draw(id, HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count * 14), count);
  },

  plk_gfx_end__deps: ['$PLK'],
  plk_gfx_end__proxy: 'sync',
  plk_gfx_end__sig: 'v',
  plk_gfx_end: function() {
    if (PLK.gfx) PLK.gfx.end();
  },

  plk_gfx_read__deps: ['$PLK'],
  plk_gfx_read__proxy: 'sync',
  plk_gfx_read__sig: 'iiii',
  plk_gfx_read: function(w, h, ptr) {
    if (!PLK.gfx) return 0;
    var out = new Uint8Array(w * h * 4);
    if (!PLK.gfx.read(w, h, out)) return 0;
    HEAPU8.set(out, ptr);
    return 1;
  },

  plk_gfx_hidden__proxy: 'sync',
  plk_gfx_hidden__sig: 'i',
  plk_gfx_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  plk_gfx_dropped__deps: ['$PLK'],
  plk_gfx_dropped__proxy: 'sync',
  plk_gfx_dropped__sig: 'i',
  plk_gfx_dropped: function() {
    var g = PLK.gfx;
    if (!g || !g.droppedTextures) return 0;
    g.droppedTextures = false;
    return 1;
  },

  // Web Audio: the context starts suspended and is resumed by the first release of a touch
  // or the mouse, or a key, the gestures browsers count as the player's.
  plk_audio_open__deps: ['$PLK'],
  plk_audio_open__proxy: 'sync',
  plk_audio_open__sig: 'i',
  plk_audio_open: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var a = {buffers: [], playing: []};
    try {
      a.ctx = new Context({latencyHint: 'interactive'});
      // The player's volume, over every one-shot, those playing included.
      a.master = a.ctx.createGain();
      a.master.connect(a.ctx.destination);
    } catch (e) {
      return 0;
    }
    var unlock = function() {
      if (a.ctx.state === 'running') return;
      a.ctx.resume();
    };
    ['pointerup', 'touchend', 'keydown', 'click'].forEach(function(name) {
      window.addEventListener(name, unlock, {capture: true, passive: true});
    });
    PLK.audio = a;
    Module['plinkoraAudio'] = a.ctx;
    return a.ctx.sampleRate | 0;
  },

  plk_audio_add__deps: ['$PLK'],
  plk_audio_add__proxy: 'sync',
  plk_audio_add__sig: 'iiii',
  plk_audio_add: function(ptr, count, rate) {
    var a = PLK.audio;
    if (!a || count <= 0) return -1;
    var buffer;
    try {
      buffer = a.ctx.createBuffer(1, count, rate);
    } catch (e) {
      return -1;
    }
    var data = buffer.getChannelData(0);
    var samples = HEAP16.subarray(ptr >> 1, (ptr >> 1) + count);
    for (var i = 0; i < count; ++i) data[i] = samples[i] / 32768;
    a.buffers.push(buffer);
    return a.buffers.length - 1;
  },

  plk_audio_play__deps: ['$PLK'],
  plk_audio_play__proxy: 'sync',
  plk_audio_play__sig: 'iif',
  plk_audio_play: function(id, volume) {
    var a = PLK.audio;
    if (!a || !a.buffers[id] || a.ctx.state !== 'running') return 0;
    a.playing = a.playing.filter(function(p) { return !p.ended; });
    // Sixteen at once, as the desktop's channels: the oldest gives way.
    if (a.playing.length >= 16) {
      var oldest = a.playing.shift();
      try { oldest.source.stop(); } catch (e) {}
    }
    var source = a.ctx.createBufferSource();
    source.buffer = a.buffers[id];
    var gain = a.ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(a.master);
    var entry = {source: source, ended: false};
    source.onended = function() { entry.ended = true; };
    source.start();
    a.playing.push(entry);
    return 1;
  },

  plk_audio_volume__deps: ['$PLK'],
  plk_audio_volume__proxy: 'sync',
  plk_audio_volume__sig: 'vf',
  plk_audio_volume: function(volume) {
    if (PLK.audio) PLK.audio.master.gain.value = volume;
  },

  plk_audio_running__deps: ['$PLK'],
  plk_audio_running__proxy: 'sync',
  plk_audio_running__sig: 'i',
  plk_audio_running: function() {
    return PLK.audio && PLK.audio.ctx.state === 'running' ? 1 : 0;
  },

  // The page's events, to the app's event source through the exported entry points.
  plk_events_listen__deps: ['$PLK'],
  plk_events_listen__proxy: 'sync',
  plk_events_listen__sig: 'v',
  plk_events_listen: function() {
    var c = PLK.canvas || PLK.canvasElement();
    if (!c) return;
    var at = function(e) {
      var rect = c.getBoundingClientRect();
      return [(e.clientX - rect.left) * (c.width / Math.max(rect.width, 1)),
              (e.clientY - rect.top) * (c.height / Math.max(rect.height, 1))];
    };
    var pointer = function(phase) {
      return function(e) {
        if (e.pointerType === 'mouse' && phase !== 1 && e.button !== 0) return;
        e.preventDefault();
        if (phase === 0) {
          try { c.setPointerCapture(e.pointerId); } catch (err) {}
        }
        var p = at(e);
        Module['_plk_on_pointer'](phase, e.pointerId, p[0], p[1]);
      };
    };
    c.addEventListener('pointerdown', pointer(0), {passive: false});
    c.addEventListener('pointermove', pointer(1), {passive: false});
    c.addEventListener('pointerup', pointer(2), {passive: false});
    c.addEventListener('pointercancel', pointer(3), {passive: false});
    // No scroll, zoom, pull-to-refresh or long-press menu from the game's touches.
    ['touchstart', 'touchmove', 'touchend', 'gesturestart'].forEach(function(name) {
      c.addEventListener(name, function(e) { e.preventDefault(); }, {passive: false});
    });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    var key = function(down) {
      return function(e) {
        var taken = PLK.withString(e.key || '', function(k) {
          return PLK.withString(e.code || '', function(code) {
            return Module['_plk_on_key'](down, k, code, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0,
                                         e.altKey ? 1 : 0, e.metaKey ? 1 : 0);
          });
        });
        if (taken) e.preventDefault();
      };
    };
    window.addEventListener('keydown', key(1));
    window.addEventListener('keyup', key(0));
    document.addEventListener('visibilitychange', function() {
      Module['_plk_on_visibility'](document.hidden ? 1 : 0);
    });
    window.addEventListener('blur', function() { Module['_plk_on_focus_lost'](); });
    window.addEventListener('pagehide', function() { Module['_plk_on_page_hide'](); });
    window.addEventListener('resize', function() { Module['_plk_on_resize'](); });
  },

  // The store: the snapshot the loader read before the game, and one transaction per batch.
  plk_store_snapshot__deps: ['$PLK'],
  plk_store_snapshot__proxy: 'sync',
  plk_store_snapshot__sig: 'i',
  plk_store_snapshot: function() {
    var store = Module['plinkoraStore'] || {snapshot: '{"state": "refused"}'};
    PLK.db = store.db || null;
    return allocateUTF8(store.snapshot);
  },

  plk_store_commit__deps: ['$PLK'],
  plk_store_commit__proxy: 'sync',
  plk_store_commit__sig: 'vdi',
  plk_store_commit: function(batch, ptr) {
    var writes = JSON.parse(UTF8ToString(ptr));
    var answer = function(ok, error) {
      PLK.withString(error || '', function(e) {
        Module['_plk_store_committed'](batch, ok ? 1 : 0, e);
      });
    };
    if (Module['plinkoraStoreFault']) {
      setTimeout(function() { answer(false, Module['plinkoraStoreFault']); }, 0);
      return;
    }
    var tx;
    try {
      tx = PLK.db.transaction(['values', 'games', 'events'], 'readwrite', {durability: 'strict'});
      var values = tx.objectStore('values');
      var games = tx.objectStore('games');
      var events = tx.objectStore('events');
      writes.values.forEach(function(v) {
        if (v.length === 1) {
          values.delete(v[0]);
          return;
        }
        var value = v[2];
        if (v[1] === 'float') {
          var view = new DataView(new ArrayBuffer(4));
          view.setUint32(0, value >>> 0);
          value = view.getFloat32(0);
        }
        values.put({k: v[0], t: v[1], v: value});
      });
      writes.rows.forEach(function(r) {
        if (r[0] === 'game') games.add(r[1]);
        else if (r[0] === 'event') events.add(r[1]);
        else if (r[0] === 'clear') events.clear();
      });
    } catch (e) {
      if (tx) {
        try { tx.abort(); } catch (ignored) {}
      }
      setTimeout(function() { answer(false, e && e.name); }, 0);
      return;
    }
    var settled = false;
    tx.oncomplete = function() {
      if (settled) return;
      settled = true;
      answer(true, '');
    };
    tx.onabort = function() {
      if (settled) return;
      settled = true;
      answer(false, (tx.error && tx.error.name) || 'AbortError');
    };
  },

  // fetch with the fetcher's limits: one time-out for the whole transfer, a size cap checked
  // as the bytes arrive, http and https only (the browser follows only those redirects).
  plk_fetch__deps: ['$PLK', 'malloc', 'free'],
  plk_fetch__proxy: 'sync',
  plk_fetch__sig: 'viiii',
  plk_fetch: function(id, urlPtr, timeoutMs, maxBytes) {
    var url = UTF8ToString(urlPtr);
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timedOut = false, tooLarge = false;
    var timer = setTimeout(function() {
      timedOut = true;
      if (controller) controller.abort();
    }, timeoutMs);
    var finish = function(ok, status, bytes, error) {
      clearTimeout(timer);
      var length = bytes ? bytes.length : 0;
      var ptr = length ? _malloc(length) : 0;
      if (ptr) HEAPU8.set(bytes, ptr);
      PLK.withString(error || '', function(e) {
        Module['_plk_fetch_done'](id, ok ? 1 : 0, status, ptr, length, e);
      });
      if (ptr) _free(ptr);
    };
    fetch(url, {signal: controller ? controller.signal : undefined, credentials: 'omit',
                redirect: 'follow'})
      .then(function(response) {
        var declared = Number(response.headers.get('Content-Length'));
        if (declared > maxBytes) {
          tooLarge = true;
          if (controller) controller.abort();
          throw new Error('too large');
        }
        var chunks = [], total = 0;
        var reader = response.body ? response.body.getReader() : null;
        var collect = function() {
          if (!reader) {
            return response.arrayBuffer().then(function(buffer) {
              if (buffer.byteLength > maxBytes) {
                tooLarge = true;
                throw new Error('too large');
              }
              return new Uint8Array(buffer);
            });
          }
          return reader.read().then(function(part) {
            if (part.done) {
              var all = new Uint8Array(total), at = 0;
              chunks.forEach(function(c) { all.set(c, at); at += c.length; });
              return all;
            }
            total += part.value.length;
            if (total > maxBytes) {
              tooLarge = true;
              reader.cancel();
              throw new Error('too large');
            }
            chunks.push(part.value);
            return collect();
          });
        };
        return collect().then(function(bytes) {
          if (response.status >= 400) {
            finish(false, response.status, null,
                   'HTTP status ' + response.status + ': ' + url);
          } else {
            finish(true, response.status, bytes, '');
          }
        });
      })
      .catch(function(error) {
        var why = tooLarge ? 'larger than ' + maxBytes + ' bytes: ' + url
                : timedOut ? 'timed out after ' + timeoutMs + ' milliseconds: ' + url
                : 'the request failed (' + ((error && error.message) || 'no reason') + '): ' + url;
        finish(false, 0, null, why);
      });
  },

  // Links in a new tab that cannot reach back into the game.
  plk_open_url__proxy: 'sync',
  plk_open_url__sig: 'ii',
  plk_open_url: function(ptr) {
    var url = UTF8ToString(ptr);
    try {
      window.open(url, '_blank', 'noopener,noreferrer');
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Notifications only where the player has allowed them; shown through the service worker
  // where there is one, so they work on phones too.
  plk_notify_allowed__proxy: 'sync',
  plk_notify_allowed__sig: 'i',
  plk_notify_allowed: function() {
    return typeof Notification !== 'undefined' && Notification.permission === 'granted' ? 1 : 0;
  },

  plk_notify_after__deps: ['$PLK'],
  plk_notify_after__proxy: 'sync',
  plk_notify_after__sig: 'vidii',
  plk_notify_after: function(id, seconds, titlePtr, messagePtr) {
    var title = UTF8ToString(titlePtr), body = UTF8ToString(messagePtr);
    // A timer cannot wait longer than about 24 days; nor would the page stay open that long.
    var ms = Math.min(Math.max(seconds * 1000, 0), 0x7fffffff);
    if (PLK.timers[id]) clearTimeout(PLK.timers[id]);
    PLK.timers[id] = setTimeout(function() {
      delete PLK.timers[id];
      var options = {body: body, icon: 'icons/icon-192.png', tag: 'plinkora-' + id};
      if (navigator.serviceWorker && navigator.serviceWorker.controller) {
        navigator.serviceWorker.ready.then(function(r) { r.showNotification(title, options); });
      } else {
        try { new Notification(title, options); } catch (e) {}
      }
    }, ms);
  },

  plk_notify_cancel__deps: ['$PLK'],
  plk_notify_cancel__proxy: 'sync',
  plk_notify_cancel__sig: 'v',
  plk_notify_cancel: function() {
    Object.keys(PLK.timers).forEach(function(id) { clearTimeout(PLK.timers[id]); });
    PLK.timers = {};
  },

  plk_files_sync__deps: ['$PLK'],
  plk_files_sync__proxy: 'sync',
  plk_files_sync__sig: 'v',
  plk_files_sync: function() {
    // The loader mounted the data folder on IndexedDB and writes it back on request.
    if (Module['plinkoraSyncFiles']) Module['plinkoraSyncFiles']();
  },

  // The page's own words: the loader's notice (a closed game), the title, the time since the
  // page was opened.
  plk_page_event__proxy: 'sync',
  plk_page_event__sig: 'vii',
  plk_page_event: function(namePtr, detailPtr) {
    var name = UTF8ToString(namePtr), detail = UTF8ToString(detailPtr);
    if (Module['onPlinkora']) Module['onPlinkora'](name, detail);
  },

  // A line for whoever watches the page's console (the browser suite reads them).
  plk_page_console__proxy: 'sync',
  plk_page_console__sig: 'vi',
  plk_page_console: function(linePtr) {
    console.log(UTF8ToString(linePtr));
  },

  plk_page_title__proxy: 'sync',
  plk_page_title__sig: 'vi',
  plk_page_title: function(titlePtr) {
    document.title = UTF8ToString(titlePtr);
  },

  plk_page_now__sig: 'd',
  plk_page_now: function() {
    return performance.now();
  },
};

autoAddDeps(LibraryPlinkora, '$PLK');
mergeInto(LibraryManager.library, LibraryPlinkora);
