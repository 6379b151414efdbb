// The page: opens pattern files (chooser or drop), hands their bytes to the
// engine in a Web Worker, shows the sheet and the tables, and saves every
// export, the sheet as SVG and PNG, and prints the printed page. Nothing is
// sent anywhere: the policy of the page forbids every connection.
(() => {
  'use strict';
  const config = window.lobexConfig;
  const fileLimit = 16 * 1024 * 1024; // the loader's limit; one byte more lets it say so
  const timings = window.lobexTimings = {pageToReady: null, loadToSheet: [], restarts: 0};
  const $ = id => document.getElementById(id);
  const utf8 = new TextDecoder('utf-8');

  // The browser's decimal separator for the user's languages, as the engine
  // takes it.
  const decimalSeparator = (() => {
    const part = new Intl.NumberFormat(navigator.languages).formatToParts(1.5).find(p => p.type === 'decimal');
    return part && part.value.length === 1 ? part.value : '.';
  })();

  // ---- the engine in its worker, made anew after an abort ----
  const workerUrl = (() => {
    const parts = [];
    if (config.moduleSourceId)
      parts.push($(config.moduleSourceId).textContent, '\n');
    else
      parts.push('importScripts(' + JSON.stringify(new URL(config.moduleScript, location.href).href) + ');\n');
    if (config.wasmScript)
      parts.push('importScripts(' + JSON.stringify(new URL(config.wasmScript, location.href).href) + ');\n');
    parts.push($('lobex-worker').textContent, '\nlobexWorkerMain();\n');
    return URL.createObjectURL(new Blob(parts, {type: 'text/javascript'}));
  })();

  class Engine {
    constructor() {
      this.next = 1;
      this.waiting = new Map();
      this.ready = null;
    }
    start() {
      this.worker = new Worker(workerUrl);
      this.worker.onmessage = event => this.answer(event.data);
      this.worker.onerror = event => {
        event.preventDefault();
        this.crash(event.message || 'the engine could not run');
      };
      const wasmBase64 = config.wasmSourceId ? $(config.wasmSourceId).textContent.trim() : '';
      this.ready = this.send({op: 'start', fonts: config.fonts, pictures: config.pictures, wasmBase64});
      return this.ready;
    }
    send(message) {
      return new Promise((resolve, reject) => {
        const id = this.next++;
        this.waiting.set(id, {resolve, reject});
        this.worker.postMessage(Object.assign({id}, message));
      });
    }
    answer(data) {
      const waiting = this.waiting.get(data.id);
      this.waiting.delete(data.id);
      if (data.crashed) {
        if (waiting)
          waiting.reject(new Error(data.message));
        this.crash(data.message);
      } else if (waiting) {
        waiting.resolve(data);
      }
    }
    // A worker whose module aborted is useless: every waiting call fails,
    // and a new worker takes its place.
    crash(reason) {
      for (const waiting of this.waiting.values())
        waiting.reject(new Error(reason));
      this.waiting.clear();
      this.worker.terminate();
      this.start().then(() => restore(reason), error => showMessage('The engine cannot start again: ' + error.message));
    }
    async request(op, ...args) {
      await this.ready;
      return this.send({op, args});
    }
  }
  const engine = new Engine();
  // For a look from the browser's console, and for the tests.
  window.lobexEngine = engine;

  // ---- state the page keeps to restore a new engine ----
  let shown = null;     // {bytes, name, kind}: the pattern last loaded
  let reference = null; // the same for the reference

  function showMessage(text) {
    const message = $('message');
    message.textContent = text;
    message.hidden = false;
  }
  function hideMessage() {
    $('message').hidden = true;
  }

  async function restore(reason) {
    showMessage('The engine stopped (' + reason + ') and was started again.' +
                (shown ? ' The pattern ' + shown.name + ' is shown as it was loaded.' : ''));
    if (reference)
      await engine.request('loadReference', reference.bytes.slice(), reference.name, reference.kind);
    if (shown) {
      await engine.request('load', shown.bytes.slice(), shown.name, shown.kind);
      await refresh();
    }
    timings.restarts += 1;
    document.body.dataset.state = shown ? 'loaded' : 'ready';
  }

  // ---- tables ----
  function element(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined && text !== null)
      e.textContent = String(text);
    if (className)
      e.className = className;
    return e;
  }
  function table(headings, rows, numeric) {
    const t = element('table');
    const head = t.createTHead().insertRow();
    for (const heading of headings)
      head.appendChild(element('th', heading));
    const body = t.createTBody();
    for (const row of rows) {
      const r = body.insertRow();
      row.forEach((cell, i) => {
        const c = r.insertCell();
        if (cell instanceof Node)
          c.appendChild(cell);
        else
          c.textContent = cell === null || cell === undefined ? '' : String(cell);
        if (numeric && numeric[i])
          c.className = 'number';
      });
    }
    return t;
  }
  function figure(value, decimals) {
    if (value === null || value === undefined)
      return '';
    return Number(value).toFixed(decimals).replace('.', decimalSeparator);
  }
  function verdict(text) {
    return element('span', text, 'verdict-' + text);
  }
  function fill(id, ...nodes) {
    $(id).replaceChildren(...nodes);
  }

  function showStatistics(stats) {
    const rows = [];
    for (const [title, figures] of [['Horizontal', stats.horizontal], ['Vertical', stats.vertical]]) {
      rows.push([title, figure(figures.rms, 3), figure(figures.maximum, 3) + ' at ' + figures.maximumAzimuth + '°',
                 figure(figures.minimum, 3) + ' at ' + figures.minimumAzimuth + '°', figure(figures.powerFactor, 3)]);
    }
    fill('statistics', table(['Polarization', 'RMS', 'Maximum', 'Minimum', 'Power factor'], rows),
         element('p', 'Rotation: ' + stats.Textaz + '°'), element('p', stats.mountingNote));
    const comparison = stats.comparison;
    if (!comparison) {
      fill('comparison', element('p', 'Open a reference pattern to compare with.'));
      return;
    }
    const summary = table(['Figure', 'Value'], [
      ['Reference RMS', figure(comparison.referenceRms, 3)],
      ['Horizontal RMS / reference RMS', figure(comparison.horizontalRmsRatio, 3)],
      ['Vertical RMS / reference RMS', figure(comparison.verticalRmsRatio, 3)],
      ['Largest excess', comparison.largestExcessDb === null ? '' :
        figure(comparison.largestExcessDb, 2) + ' dB at ' + comparison.largestExcessAzimuth + '° (' +
        comparison.largestExcessPolarization + ')'],
      ['Exceeds the reference', comparison.exceedsReference ? 'yes' : 'no'],
    ]);
    const rows2 = comparison.rows.map(r => [r.azimuth, figure(r.horizontal, 3), figure(r.vertical, 3),
                                            figure(r.reference, 3), figure(r.horizontalDifferenceDb, 2),
                                            figure(r.verticalDifferenceDb, 2)]);
    const scroll = element('div', null, 'scroll');
    scroll.appendChild(table(['Azimuth', 'Horizontal', 'Vertical', 'Reference', 'H − ref. (dB)', 'V − ref. (dB)'],
                             rows2, [true, true, true, true, true, true]));
    fill('comparison', summary, scroll);
  }

  function showCheck(check) {
    const rules = check.rules.map(r => [r.paragraph, r.rule, r.appliesTo,
                                        r.limit === null ? '' : r.limit + ' ' + r.unit,
                                        r.measured === null ? '' : figure(r.measured, 2) + ' ' + r.unit,
                                        r.azimuth === null ? '' : r.azimuth + '°' +
                                          (r.secondAzimuth === null ? '' : ' – ' + r.secondAzimuth + '°'),
                                        verdict(r.verdict), r.note]);
    const tabulation = check.tabulation.map(r => [r.azimuth + '°', figure(r.relativeField, 4), r.kind]);
    const scroll = element('div', null, 'scroll');
    scroll.appendChild(table(['Azimuth', 'Relative field', 'Kind'], tabulation, [true, true, false]));
    const overall = element('p');
    overall.append('Verdict: ', verdict(check.verdict),
                   check.reference ? ' (with the reference)' : ' (without a reference)');
    fill('check', overall,
         table(['Paragraph', 'Rule', 'Applies to', 'Limit', 'Measured', 'Azimuth', 'Verdict', 'Note'], rules),
         element('h3', 'Tabulation of the composite pattern'), scroll);
  }

  function showValues(values) {
    const rows = values.map(([azimuth, h, v]) => [azimuth + '°', h[0], h[1], h[2], v[0], v[1], v[2]]);
    fill('values', table(['Azimuth', 'Horizontal', 'dB', 'Power factor', 'Vertical', 'dB', 'Power factor'], rows,
                         [true, true, true, true, true, true, true]));
  }

  function showInformation(information) {
    fill('information', table(['', ''], information.rows));
  }

  const json = answer => JSON.parse(utf8.decode(answer.bytes));

  function svgElement(text) {
    const parsed = new DOMParser().parseFromString(text, 'image/svg+xml');
    return document.importNode(parsed.documentElement, true);
  }

  async function refresh() {
    const sheet = await engine.request('screenSheet', 96);
    if (!sheet.ok)
      throw new Error(utf8.decode(sheet.bytes));
    fill('sheet', svgElement(utf8.decode(sheet.bytes)));
    $('work').hidden = false;
    const [stats, check, values, information] = await Promise.all(
      ['statistics', 'check', 'values', 'information'].map(op => engine.request(op)));
    showStatistics(json(stats));
    showCheck(json(check));
    showValues(json(values));
    showInformation(json(information));
  }

  // ---- opening files ----
  async function readLimited(file) {
    return new Uint8Array(await file.slice(0, fileLimit + 1).arrayBuffer());
  }

  async function openPattern(file, started) {
    document.body.dataset.state = 'loading';
    const bytes = await readLimited(file);
    const kind = $('kind').value;
    try {
      const answer = await engine.request('load', bytes.slice(), file.name, kind);
      if (!answer.ok) {
        showMessage(utf8.decode(answer.bytes));
        document.body.dataset.state = 'error';
        return;
      }
      hideMessage();
      shown = {bytes, name: file.name, kind};
      await refresh();
      timings.loadToSheet.push(performance.now() - started);
      document.body.dataset.state = 'loaded';
    } catch (error) {
      showMessage('Reading ' + file.name + ' stopped the engine: ' + error.message);
      document.body.dataset.state = 'error';
    }
  }

  async function openReference(file) {
    document.body.dataset.state = 'loading';
    const bytes = await readLimited(file);
    const kind = $('kind').value;
    const answer = await engine.request('loadReference', bytes.slice(), file.name, kind);
    if (!answer.ok) {
      showMessage(utf8.decode(answer.bytes));
      document.body.dataset.state = 'error';
      return;
    }
    hideMessage();
    reference = {bytes, name: file.name, kind};
    $('reference-name').textContent = 'Reference: ' + file.name;
    $('reference-name').hidden = false;
    $('clear-reference').disabled = false;
    $('clear-reference').textContent = 'Clear the reference';
    if (shown)
      await refresh();
    document.body.dataset.state = shown ? 'loaded' : 'ready';
  }

  $('file-input').addEventListener('change', event => {
    const started = performance.now();
    if (event.target.files.length > 0)
      openPattern(event.target.files[0], started);
  });
  $('reference-input').addEventListener('change', event => {
    if (event.target.files.length > 0)
      openReference(event.target.files[0]);
  });
  $('clear-reference').addEventListener('click', async () => {
    document.body.dataset.state = 'changing';
    await engine.request('clearReference');
    reference = null;
    $('reference-name').hidden = true;
    $('clear-reference').disabled = true;
    $('clear-reference').textContent = 'No reference';
    if (shown)
      await refresh();
    document.body.dataset.state = shown ? 'loaded' : 'ready';
  });
  document.addEventListener('dragover', event => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', event => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const started = performance.now();
    if (event.dataTransfer.files.length > 0)
      openPattern(event.dataTransfer.files[0], started);
  });

  // ---- rotate and scale: they change the pattern, as in the viewer ----
  async function change(op, ...args) {
    document.body.dataset.state = 'changing';
    const answer = await engine.request(op, ...args);
    if (!answer.ok) {
      showMessage(utf8.decode(answer.bytes));
      document.body.dataset.state = 'error';
      return;
    }
    hideMessage();
    // The engine now holds the changed pattern; a new engine would start
    // from the file again.
    await refresh();
    document.body.dataset.state = 'loaded';
  }
  $('rotate').addEventListener('click', () => {
    const degrees = Number($('rotate-degrees').value);
    if (!Number.isInteger(degrees) || degrees < -359 || degrees > 359) {
      showMessage('The rotation must be a whole number of degrees from -359 to 359.');
      return;
    }
    change('rotate', degrees);
  });
  $('scale-rms').addEventListener('click', () => change('scale', 'rms'));
  $('scale-max').addEventListener('click', () => change('scale', 'max'));

  // ---- saving ----
  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = element('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  const exports = [
    ['text', 'Text', true], ['csv', 'CSV', true], ['comstudy', 'ComStudy', true], ['nsma', 'NSMA', false],
    ['msi', 'MSI/Planet', true], ['edx', 'EDX', true], ['fcc-csv', 'FCC CSV', true], ['splat-az', 'SPLAT! .az', true],
    ['fcc-elevation-xml', 'FCC elevation XML', true],
    ['stats', 'Statistics (JSON)', false], ['check', 'Pattern Check (JSON)', false],
    ['fcc-table', 'FCC tabulation (CSV)', false],
  ];
  for (const [format, title, perPolarization] of exports) {
    for (const polarization of perPolarization ? ['h', 'v'] : ['h']) {
      const button = element('button', perPolarization ? title + ' ' + polarization.toUpperCase() : title);
      button.type = 'button';
      button.dataset.format = format;
      button.dataset.polarization = polarization;
      button.addEventListener('click', async () => {
        const answer = await engine.request('exportFile', format, polarization);
        if (!answer.ok) {
          showMessage(utf8.decode(answer.bytes));
          return;
        }
        download(answer.name, answer.bytes, 'application/octet-stream');
      });
      $('export-buttons').appendChild(button);
    }
  }

  $('save-svg').addEventListener('click', async () => {
    const sheet = await engine.request('screenSheet', 96);
    if (sheet.ok)
      download(sheet.name, sheet.bytes, 'image/svg+xml');
    else
      showMessage(utf8.decode(sheet.bytes));
  });

  // The sheet through a canvas: the SVG as an image, with the bundled font
  // inside it (an image sees no font of the page).
  $('save-png').addEventListener('click', async () => {
    const sheet = await engine.request('screenSheet', 96);
    if (!sheet.ok) {
      showMessage(utf8.decode(sheet.bytes));
      return;
    }
    const faces = config.fonts.map(f => '@font-face{font-family:"' + f.family + '";font-weight:' + f.weight +
                                        ';font-style:' + f.style + ';src:url(' + f.source + ')}').join('');
    const svg = utf8.decode(sheet.bytes).replace(/<title>/, '<defs><style>' + faces + '</style></defs><title>');
    const image = new Image();
    image.src = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    await image.decode();
    const canvas = element('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    canvas.getContext('2d').drawImage(image, 0, 0);
    URL.revokeObjectURL(image.src);
    canvas.toBlob(blob => download(sheet.name.replace(/\.svg$/, '.png'), blob, 'image/png'), 'image/png');
  });

  $('print').addEventListener('click', async () => {
    const paper = $('paper').value;
    const page = await engine.request('printedPage', paper);
    if (!page.ok) {
      showMessage(utf8.decode(page.bytes));
      return;
    }
    const svg = svgElement(utf8.decode(page.bytes));
    svg.setAttribute('width', paper === 'a4' ? '210mm' : '8.5in');
    svg.setAttribute('height', paper === 'a4' ? '297mm' : '11in');
    fill('print-area', svg);
    const rules = document.styleSheets[0];
    rules.insertRule('@page { size: ' + (paper === 'a4' ? 'A4' : 'letter') + ' portrait; margin: 0 }',
                     rules.cssRules.length);
    window.print();
  });

  // ---- start: the fonts first, so that nothing is measured before them ----
  (async () => {
    const faces = config.fonts.map(f => new FontFace(f.family, 'url(' + f.source + ')',
                                                     {weight: f.weight, style: f.style}));
    for (const face of faces)
      document.fonts.add(face);
    await Promise.all(faces.map(face => face.load()));
    await document.fonts.load('bold 11px "Arial"');
    await engine.start();
    // The kinds lobex-export's --kind names, from the engine.
    for (const [name, title] of json(await engine.request('kinds')))
      $('kind').appendChild(Object.assign(element('option', name + ' (' + title + ')'), {value: name}));
    timings.pageToReady = performance.now();
    document.body.dataset.state = 'ready';
  })().catch(error => {
    showMessage('The page cannot start: ' + error.message);
    document.body.dataset.state = 'error';
  });
})();
