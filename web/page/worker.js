// The page's engine, run in a Web Worker made from a blob, so that it keeps
// the page's Content-Security-Policy (no connection). The module's factory
// createLobexModule is defined before this code; the WebAssembly bytes come
// as Base64 (from the page or from self.lobexWasmBase64). Text is measured
// on an OffscreenCanvas only after the bundled font's faces have loaded.
function lobexWorkerMain() {
  'use strict';
  let module = null;
  let session = 0;
  let context = null;

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i)
      bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function cString(text) {
    const length = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(length);
    module.stringToUTF8(text, pointer, length);
    return pointer;
  }

  // Calls a lobex_ function with strings and byte arrays turned into
  // pointers, and reads its answer: ok, proposed name, bytes.
  function call(name, ...args) {
    const owned = [];
    const values = [];
    for (const arg of args) {
      if (typeof arg === 'string') {
        const pointer = cString(arg);
        owned.push(pointer);
        values.push(pointer);
      } else if (arg instanceof Uint8Array) {
        const pointer = module._malloc(Math.max(1, arg.length));
        module.HEAPU8.set(arg, pointer);
        owned.push(pointer);
        values.push(pointer, arg.length);
      } else {
        values.push(arg);
      }
    }
    try {
      const answer = module['_' + name](session, ...values);
      if (!answer)
        return {ok: true, name: '', bytes: new Uint8Array(0)};
      const size = module._lobex_answer_size(answer);
      const data = module._lobex_answer_data(answer);
      const result = {
        ok: module._lobex_answer_ok(answer) === 1,
        name: module.UTF8ToString(module._lobex_answer_name(answer)),
        bytes: module.HEAPU8.slice(data, data + size),
      };
      module._lobex_answer_free(answer);
      return result;
    } finally {
      for (const pointer of owned)
        module._free(pointer);
    }
  }

  async function start(message) {
    const faces = message.fonts.map(face => new FontFace(face.family, 'url(' + face.source + ')',
                                                         {weight: face.weight, style: face.style}));
    for (const face of faces)
      self.fonts.add(face);
    await Promise.all(faces.map(face => face.load()));
    context = new OffscreenCanvas(8, 8).getContext('2d');
    self.lobexMeasureText = (text, family, pixelSize, bold, italic) => {
      context.font = (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + pixelSize + 'px "' + family + '"';
      const metrics = context.measureText(text);
      return [metrics.width, metrics.fontBoundingBoxAscent, metrics.fontBoundingBoxDescent];
    };
    self.lobexPicture = resourceName => message.pictures[resourceName] || '';
    const wasm = decodeBase64(message.wasmBase64 || self.lobexWasmBase64);
    module = await createLobexModule({wasmBinary: wasm});
    session = module._lobex_session_new();
  }

  const operations = {
    load: (bytes, name, kind) => call('lobex_load', bytes, name, kind),
    loadReference: (bytes, name, kind) => call('lobex_load_reference', bytes, name, kind),
    clearReference: () => call('lobex_clear_reference'),
    kinds: () => call('lobex_kinds'),
    rotate: degrees => call('lobex_rotate', degrees | 0),
    scale: mode => call('lobex_scale', mode),
    statistics: () => call('lobex_statistics'),
    check: () => call('lobex_check'),
    values: () => call('lobex_values'),
    information: () => call('lobex_information'),
    exportFile: (format, polarization) => call('lobex_export', format, polarization),
    screenSheet: dpi => call('lobex_screen_sheet', dpi),
    printedPage: paper => call('lobex_printed_page', paper),
  };

  self.onmessage = async event => {
    const message = event.data;
    try {
      if (message.op === 'start') {
        await start(message);
        self.postMessage({id: message.id, ok: true});
        return;
      }
      const result = operations[message.op](...message.args);
      self.postMessage({id: message.id, ok: result.ok, name: result.name, bytes: result.bytes},
                       [result.bytes.buffer]);
    } catch (error) {
      // An abort (out of memory, a fault) leaves the module unusable: the
      // page makes a new worker.
      self.postMessage({id: message.id, crashed: true, message: String(error && error.message || error)});
    }
  };
}
