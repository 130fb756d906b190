// The page of `orifice serve`: a case form sized as it is typed, and a case file sized as a
// whole, through the server's API (docs/web-api.md). Plain script, no framework, nothing
// fetched from anywhere but the server.
'use strict';

// ---- The form: its groups and fields, with the sheet's Japanese labels and English beside.

// The tap arrangements as the dialog's box names them (codes 1 to 4) and the English names a
// case file may give.
const TAPS = [
  {code: '1', ja: 'コ−ナ−タップ', en: 'corner taps', name: 'corner'},
  {code: '2', ja: 'Ｄ・Ｄ／２タップ', en: 'D and D/2 taps', name: 'd-d/2'},
  {code: '3', ja: 'フランジタップ', en: 'flange taps', name: 'flange'},
  {code: '4', ja: '縮　流タップ', en: 'vena contracta taps', name: 'vena-contracta'},
];

// What is solved for: the bore (a sized case), or with a bore given, q_max or dp (a rating).
const SOLVE = [
  {value: 'd20', ja: '絞り径', en: 'size the bore'},
  {value: 'q_max', ja: '最大流量', en: 'rate: the flow'},
  {value: 'dp', ja: '差圧', en: 'rate: the DP'},
];

const GROUPS = [
  {ja: '計算書の見出し', en: 'Sheet texts', fields: [
    {name: 'tag', ja: 'ＴＡＧ Ｎｏ', en: 'TAG number'},
    {name: 'serial', ja: '製　番', en: 'Serial (job) number'},
    {name: 'fluid', ja: '流体名', en: 'Fluid'},
  ]},
  {ja: '計算条件', en: 'Conditions', fields: [
    {name: 'solve', ja: '求めるもの', en: 'Solve for', kind: 'solve'},
    {name: 'taps', ja: 'オリフィスタップ', en: 'Tap arrangement', kind: 'taps'},
    {name: 'flow_unit', ja: '流量の単位', en: 'Flow unit', kind: 'flow_unit'},
    {name: 'q_max', ja: '最大流量 Qnmax', en: 'Maximum flow', flow: true},
    {name: 'q_avg', ja: '平均流量 Qnav', en: 'Average flow', flow: true},
    {name: 't', ja: '流体の温度 T1', en: 'Temperature'},
    {name: 'p', ja: '流体の圧力 P1', en: 'Pressure (gauge)'},
    {name: 'rho', ja: '流体の密度(使用状態) GAMMA1', en: 'Density, operating'},
    {name: 'rho_ref', ja: '流体の密度(基準状態) GAMMAn', en: 'Density, reference'},
    {name: 'viscosity', ja: '流体の粘度 IITA', en: 'Viscosity'},
    {name: 'dp', ja: '差圧 DP', en: 'Differential pressure at the maximum flow'},
    {name: 'd_pipe', ja: '管内径 D20', en: 'Pipe inner diameter at 20 °C'},
    {name: 'pipe_material', ja: '配管の材質', en: 'Pipe material', kind: 'material'},
    {name: 'plate_material', ja: 'オリフィス材質', en: 'Orifice plate material', kind: 'material'},
    {name: 'd20', ja: '絞り径（20 DEG-C）d20', en: 'Bore at 20 °C of the plate to rate'},
    {name: 'dp_range', ja: '差圧計のレンジ', en: 'Transmitter range, its upper value (optional)'},
  ]},
  {ja: '不確かさ', en: 'Uncertainties (optional)', fields: [
    {name: 'u_d_pipe', ja: '管内径の不確かさ', en: 'of the pipe diameter'},
    {name: 'u_d20', ja: '絞り径の不確かさ', en: 'of the bore'},
    {name: 'u_dp', ja: '差圧の不確かさ', en: 'of the differential pressure'},
    {name: 'u_rho', ja: '密度の不確かさ', en: 'of the density'},
  ]},
  {ja: 'PDF の表題欄', en: 'PDF title block (optional)', closed: true, fields: [
    {name: 'client', ja: '客先・プラント', en: 'Client or plant'},
    {name: 'project', ja: 'プロジェクト', en: 'Project'},
    {name: 'title', ja: '図書名', en: 'Document title'},
    {name: 'document', ja: '図書番号', en: 'Document number'},
    {name: 'revision', ja: '改訂', en: 'Revision'},
    {name: 'date', ja: '日付', en: 'Date (YYYY-MM-DD)'},
    {name: 'prepared_by', ja: '作成', en: 'Prepared by'},
    {name: 'checked_by', ja: '照査', en: 'Checked by'},
    {name: 'approved_by', ja: '承認', en: 'Approved by'},
  ]},
];
// A column of the case files that the groups above do not name is still an input: it goes
// into a group of its own, under its name, with its description.
const OTHER_GROUP = {ja: 'その他の入力', en: 'Other inputs'};

// The results shown, in order: the key of the result, the sheet's label, the unit.
const RESULTS = [
  {key: 'd20', ja: '絞り径（20 DEG-C）', en: 'Bore at 20 °C', unit: 'mm'},
  {key: 'dt', ja: '絞り径（使用状態）', en: 'Bore at the temperature', unit: 'mm'},
  {key: 'Dt', ja: '管内径（使用状態）', en: 'Pipe diameter at the temperature', unit: 'mm'},
  {key: 'BETA', ja: '絞り直径比 β', en: 'Diameter ratio', unit: ''},
  {key: 'C', ja: '流出係数 C', en: 'Discharge coefficient', unit: ''},
  {key: 'E', ja: '近寄り速度係数 E', en: 'Velocity of approach factor', unit: ''},
  {key: 'ALPHA', ja: '流量係数 α', en: 'Flow coefficient', unit: ''},
  {key: 'REDmax', ja: 'レイノルズ数（最大流量時）', en: 'ReD at the maximum flow', unit: ''},
  {key: 'REDav', ja: 'レイノルズ数（平均流量時）', en: 'ReD at the average flow', unit: ''},
  {key: 'PL', ja: '圧力損失 PL', en: 'Pressure loss', unit: 'mmH2O'},
  {key: 'Qcal', ja: '計算流量 Qcal', en: 'Check flow', unit: 'flow'},
  {key: 'q_max', ja: '最大流量', en: 'Maximum flow (as stored or solved)', unit: 'flow'},
  {key: 'dp', ja: '差圧', en: 'Differential pressure (as stored or solved)', unit: 'mmH2O'},
  {key: 'XU', ja: 'タップ位置（上流側）', en: 'Tap upstream', unit: 'mm'},
  {key: 'XD', ja: 'タップ位置（下流側）', en: 'Tap downstream', unit: 'mm'},
  {key: 'E1', ja: '面積膨張係数（配管）', en: 'Area expansion factor, pipe', unit: ''},
  {key: 'E2', ja: '面積膨張係数（オリフィス）', en: 'Area expansion factor, plate', unit: ''},
];
// The uncertainties and the ISO 5167-2:2003 solution are in the comparison table below the
// results, as the PDF page shows them.

// Where a warning is shown: beside the result it concerns (by the quantity a range warning
// tests, by the id of a 2003 warning) or the field it names (a case file's warning). The
// places are the ids of the lists beside them: w-FIELD beside a field, w-r-KEY a result.
const WARNING_QUANTITIES = {Dt: 'w-r-Dt', dt: 'w-r-dt', BETA: 'w-r-BETA', REDav: 'w-r-REDav', D20: 'w-d_pipe'};
const WARNING_IDS = {
  iso2003_bore: 'w-r-dt', iso2003_pipe_diameter: 'w-r-Dt', iso2003_beta: 'w-r-BETA',
  iso2003_reynolds: 'w-r-REDav', reynolds_step: 'w-r-q_max', not_finite: 'w-r-d20',
  no_solution: 'w-r-d20',
};

const DEBOUNCE_MS = 250;
const ROWS_PER_PAGE = 50;

// ---- Small helpers.

function $(id) { return document.getElementById(id); }

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === false || value === null || value === undefined) continue;
    if (name === 'text') node.textContent = value; else node.setAttribute(name, value === true ? '' : value);
  }
  for (const child of children) node.append(child);
  return node;
}

// A label: the Japanese text, the English beside it.
function bilingual(ja, en) {
  return [element('span', {lang: 'ja', text: ja}), ' ', element('span', {class: 'en', lang: 'en', text: en})];
}

function shown(value) {
  if (value === null || value === undefined) return '—';
  return String(value);
}

// A name for a downloaded file, from a case's TAG number.
function fileName(base, ending) {
  const safe = String(base || '').replace(/[^\w.\-\u3000-\u9fff\uff00-\uffef]+/g, '_').slice(0, 60);
  return (safe || 'case') + ending;
}

function save(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = element('a', {href: url, download: name});
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// An answer of the API that is an error: its {status, field, message}.
async function errorOf(response) {
  try {
    const body = await response.json();
    if (body && body.error) return body.error;
  } catch (e) { /* not JSON */ }
  return {status: response.status, field: null, message: 'the server answered ' + response.status};
}

async function getJson(path) {
  const response = await fetch(path, {headers: {Accept: 'application/json'}});
  if (!response.ok) throw new Error((await errorOf(response)).message);
  return response.json();
}

// ---- The sheet: each line as printed, every full-width character in two columns.

// A character that was one byte of Shift-JIS (ASCII, half-width katakana) takes one column,
// any other two.
function isNarrow(ch) {
  const code = ch.codePointAt(0);
  return code < 0x80 || (code >= 0xff61 && code <= 0xff9f);
}

function renderSheet(target, lines) {
  target.replaceChildren();
  for (const line of lines) {
    let narrow = '';
    const flush = () => { if (narrow) { target.append(narrow); narrow = ''; } };
    for (const ch of line) {
      if (isNarrow(ch)) { narrow += ch; continue; }
      flush();
      target.append(element('span', {class: 'wide', text: ch}));
    }
    flush();
    target.append('\n');
  }
}

// ---- The transmitter table and its curve, in SVG.

const SVG = 'http://www.w3.org/2000/svg';

function svg(tag, attributes = {}, text) {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  if (text !== undefined) node.textContent = text;
  return node;
}

function renderTransmitter(block) {
  const table = $('transmitter-table');
  const curve = $('transmitter-curve');
  table.replaceChildren();
  curve.replaceChildren();
  $('transmitter-range').textContent = block ? block.range : '';
  if (!block) return;
  table.append(element('caption', {text: block.heading}));
  const titles = element('tr', {});
  const units = element('tr', {});
  block.titles.forEach((title, i) => {
    titles.append(element('th', {scope: 'col', text: title}));
    units.append(element('th', {scope: 'col', class: 'unit-row', text: block.units[i] || ''}));
  });
  table.append(element('thead', {}, titles, units));
  const body = element('tbody');
  for (const row of block.rows) {
    const tr = element('tr', {});
    for (const cell of row.cells) tr.append(element('td', {text: cell}));
    body.append(tr);
  }
  table.append(body);

  const width = 420, height = 280, left = 64, right = 16, top = 16, bottom = 48;
  const plotWidth = width - left - right, plotHeight = height - top - bottom;
  const x = (percent) => left + plotWidth * percent / 100;
  const y = (dp) => top + plotHeight * (1 - dp / block.dp_full_scale);
  const chart = svg('svg', {viewBox: `0 0 ${width} ${height}`, role: 'img',
                            'aria-label': block.heading, class: 'curve'});
  chart.append(svg('title', {}, block.heading));
  for (const tick of block.dp_ticks) {
    chart.append(svg('line', {x1: left, x2: left + plotWidth, y1: y(tick.at), y2: y(tick.at), class: 'grid'}));
    chart.append(svg('text', {x: left - 6, y: y(tick.at) + 4, class: 'tick dp-tick', 'text-anchor': 'end'}, tick.label));
  }
  for (const tick of block.flow_ticks) {
    chart.append(svg('line', {x1: x(tick.at), x2: x(tick.at), y1: top, y2: top + plotHeight, class: 'grid'}));
    chart.append(svg('text', {x: x(tick.at), y: top + plotHeight + 16, class: 'tick', 'text-anchor': 'middle'}, tick.label));
  }
  chart.append(svg('rect', {x: left, y: top, width: plotWidth, height: plotHeight, class: 'frame'}));
  // The normal and the maximum flow, marked across the curve.
  for (const mark of block.marks) {
    chart.append(svg('line', {x1: x(mark.percent), x2: x(mark.percent), y1: top, y2: top + plotHeight, class: 'mark'}));
    chart.append(svg('text', {x: x(mark.percent) - 3, y: top + 12, class: 'mark-label', 'text-anchor': 'end'}, mark.label));
  }
  const points = block.rows.map((row) => `${x(row.percent).toFixed(2)},${y(row.dp).toFixed(2)}`).join(' ');
  chart.append(svg('polyline', {points, class: 'line'}));
  for (const row of block.rows) chart.append(svg('circle', {cx: x(row.percent), cy: y(row.dp), r: 3, class: 'point'}));
  chart.append(svg('text', {x: left + plotWidth / 2, y: height - 8, 'text-anchor': 'middle', class: 'axis'}, block.flow_axis));
  chart.append(svg('text', {x: 14, y: top + plotHeight / 2, 'text-anchor': 'middle', class: 'axis',
                            transform: `rotate(-90 14 ${top + plotHeight / 2})`}, block.dp_axis));
  curve.append(chart);
}

function renderComparison(table, footnotes) {
  const place = $('comparison');
  place.replaceChildren();
  if (table) {
    const caption = element('caption', {text: table.heading});
    if (!table.rows.length) {
      place.append(element('p', {class: 'comparison-heading', text: table.heading}),
                   element('p', {class: 'note', text: table.statement}));
    } else {
      const head = element('thead', {});
      for (const line of [table.columns, table.subcolumns]) {
        if (!line.length) continue;
        const tr = element('tr', {});
        for (const column of line) tr.append(element('th', {scope: 'col', text: column}));
        head.append(tr);
      }
      const body = element('tbody');
      for (const row of table.rows) {
        const tr = element('tr', {});
        row.forEach((cell, i) => tr.append(element(i === 0 ? 'th' : 'td', i === 0 ? {scope: 'row', text: cell} : {text: cell})));
        body.append(tr);
      }
      place.append(element('table', {class: 'comparison', id: 'comparison-table'}, caption, head, body));
    }
  }
  if (footnotes && footnotes.length) {
    const list = element('ul', {class: 'footnotes'});
    for (const note of footnotes) list.append(element('li', {text: note}));
    place.append(list);
  }
}

// ---- The case form.

const form = {
  columns: new Map(),  // name -> the template's column
  materials: [],
  pdf: false,
  sequence: 0,         // the number of the last request sent
  controller: null,    // aborts the request under way when a newer one goes
  timer: 0,
  lastCase: null,      // the case of the last answer that sized
};

function unitChoices(column) { return column ? column.units : []; }

function buildField(field) {
  const column = form.columns.get(field.name);
  const id = 'f-' + field.name;
  const row = element('div', {class: 'field', id: 'row-' + field.name});
  const label = element('label', {for: id}, ...bilingual(field.ja, field.en));
  row.append(label);
  let control;
  if (field.kind === 'solve') {
    control = element('select', {id});
    for (const choice of SOLVE) control.append(element('option', {value: choice.value, text: `${choice.ja} ${choice.value} (${choice.en})`}));
  } else if (field.kind === 'taps') {
    control = element('select', {id, name: 'taps'});
    for (const tap of TAPS) control.append(element('option', {value: tap.code, text: `${tap.code} ${tap.ja} ${tap.name}`, title: tap.en}));
  } else if (field.kind === 'flow_unit') {
    control = element('select', {id});
    for (const unit of unitChoices(form.columns.get('q_max'))) control.append(element('option', {value: unit, text: unit}));
  } else if (field.kind === 'material') {
    control = element('select', {id, name: field.name});
    for (const m of form.materials) control.append(element('option', {value: String(m.code), text: `${m.code} ${m.sheet_text}`, title: m.sheet_text}));
  } else {
    control = element('input', {id, name: field.name, type: 'text', spellcheck: 'false',
                                inputmode: column && column.kind === 'number' ? 'decimal' : null,
                                'aria-describedby': `e-${field.name} w-${field.name}`});
  }
  if (column && column.description) control.title = column.description;
  const line = element('div', {class: 'control'}, control);
  const units = field.flow || field.kind ? [] : unitChoices(column);
  if (units.length > 1) {
    const select = element('select', {id: 'u-' + field.name, 'aria-label': `${field.en}: unit`});
    for (const unit of units) select.append(element('option', {value: unit, text: unit}));
    line.append(select);
  } else if (units.length === 1) {
    line.append(element('span', {class: 'unit', text: units[0]}));
  } else if (field.flow) {
    line.append(element('span', {class: 'unit flow-unit', text: ''}));
  }
  row.append(line);
  row.append(element('p', {class: 'field-error', id: 'e-' + field.name, role: 'alert', hidden: true}));
  row.append(element('ul', {class: 'field-warnings', id: 'w-' + field.name, hidden: true}));
  return row;
}

function buildForm() {
  const place = $('case-form');
  place.replaceChildren();
  const named = new Set(GROUPS.flatMap((group) => group.fields.map((field) => field.name)));
  const others = [...form.columns.values()].filter((column) => !named.has(column.name))
      .map((column) => ({name: column.name, ja: column.name, en: column.description}));
  const groups = others.length ? [...GROUPS, {...OTHER_GROUP, fields: others}] : GROUPS;
  for (const group of groups) {
    const set = element(group.closed ? 'details' : 'fieldset', {class: 'group'});
    if (group.closed) set.append(element('summary', {}, ...bilingual(group.ja, group.en)));
    else set.append(element('legend', {}, ...bilingual(group.ja, group.en)));
    for (const field of group.fields) {
      // A field of the page that the server's case files do not have is left out.
      if (field.kind === 'solve' || field.kind === 'flow_unit' || form.columns.has(field.name)) {
        set.append(buildField(field));
      }
    }
    place.append(set);
  }
  place.append(element('p', {id: 'form-status', class: 'form-status', role: 'status'}));
}

// The example case of the template in the form.
function fillExample() {
  for (const [name, column] of form.columns) {
    const input = $('f-' + name);
    if (!input) continue;
    let value = column.example || '';
    if (name === 'taps') value = (TAPS.find((t) => t.name === value.toLowerCase() || t.code === value) || TAPS[0]).code;
    if (column.kind === 'material') {
      const m = form.materials.find((entry) => entry.designation.toLowerCase() === value.toLowerCase() || String(entry.code) === value);
      value = m ? String(m.code) : '1';
    }
    input.value = value;
  }
  $('f-solve').value = 'd20';
  $('f-flow_unit').value = unitChoices(form.columns.get('q_max'))[0];
}

// The fields a solve leaves out: the quantity solved, and the bore when the bore is solved.
function leftOut(solve) {
  return solve === 'd20' ? ['d20'] : [solve];
}

function updateSolve() {
  const solve = $('f-solve').value;
  for (const name of ['d20', 'q_max', 'dp']) {
    const input = $('f-' + name);
    const out = leftOut(solve).includes(name);
    input.disabled = out;
    $('row-' + name).classList.toggle('solved', out);
    const unit = $('u-' + name);
    if (unit) unit.disabled = out;
  }
  for (const unit of document.querySelectorAll('.flow-unit')) unit.textContent = $('f-flow_unit').value;
}

// The case the form holds, as a JSON case file's object: each filled field under its column
// name, with its unit in brackets when it is not the column's own; the texts as typed.
function caseOfForm() {
  const solve = $('f-solve').value;
  const object = {};
  for (const [name, column] of form.columns) {
    const input = $('f-' + name);
    if (!input || leftOut(solve).includes(name)) continue;
    const value = input.value;
    if (value.trim() === '') continue;
    let unit = '';
    if (name === 'q_max' || name === 'q_avg') unit = $('f-flow_unit').value;
    else if ($('u-' + name)) unit = $('u-' + name).value;
    const own = column.units.length ? column.units[0] : '';
    object[unit && unit !== own ? `${name} [${unit}]` : name] = value;
  }
  return object;
}

function clearMarks() {
  for (const slot of document.querySelectorAll('.field-error, .field-warnings')) { slot.hidden = true; slot.replaceChildren(); }
  for (const input of document.querySelectorAll('[aria-invalid]')) input.removeAttribute('aria-invalid');
}

function showCaseError(error) {
  clearMarks();
  const slot = error.field ? $('e-' + error.field) : null;
  if (slot) {
    slot.textContent = error.message;
    slot.hidden = false;
    const input = $('f-' + error.field);
    if (input) input.setAttribute('aria-invalid', 'true');
  }
  const general = $('case-error');
  general.textContent = (slot ? '' : error.message + ' ') ;
  general.append(...bilingual('計算できません。', 'The case cannot be sized.'));
  general.hidden = false;
  $('results').replaceChildren();
  $('warnings').replaceChildren(element('li', {class: 'none', text: '—'}));
  $('comparison').replaceChildren();
  $('sheet').replaceChildren();
  $('sheet-heading').textContent = '';
  $('stamp').hidden = true;
  renderTransmitter(null);
  setCaseDownloads(false);
}

function warningPlace(warning) {
  if (warning.column) return 'w-' + warning.column;
  if (warning.quantity && WARNING_QUANTITIES[warning.quantity]) return WARNING_QUANTITIES[warning.quantity];
  return WARNING_IDS[warning.id] || null;
}

function showAnswer(answer) {
  clearMarks();
  // Numbers that are no solution of the case are shown all the same, as the sheet has them,
  // under the reason.
  const general = $('case-error');
  general.hidden = answer.status !== 'no_solution';
  if (answer.status === 'no_solution') general.textContent = answer.error;
  const unit = answer.flow_unit;
  const results = $('results');
  results.replaceChildren();
  for (const r of RESULTS) {
    if (answer[r.key] === null && (r.key === 'XU' || r.key === 'XD')) continue;
    const item = element('div', {class: 'result' + (answer.solved === r.key ? ' solved' : ''), id: 'row-r-' + r.key});
    item.append(element('dt', {}, ...bilingual(r.ja, r.en)));
    const value = element('dd', {},
        element('output', {id: 'r-' + r.key, text: shown(answer[r.key])}),
        element('span', {class: 'unit', text: r.unit === 'flow' ? unit : r.unit}));
    item.append(value);
    item.append(element('ul', {class: 'field-warnings', id: 'w-r-' + r.key, hidden: true}));
    results.append(item);
  }
  const list = $('warnings');
  list.replaceChildren();
  for (const line of answer.page.warnings) list.append(element('li', {text: line}));
  if (!answer.page.warnings.length) list.append(element('li', {class: 'none'}, ...bilingual('なし', 'none')));
  for (const warning of answer.warnings) {
    const place = warningPlace(warning);
    const slot = place ? $(place) : null;
    if (!slot) continue;
    slot.append(element('li', {text: warning.message.startsWith(warning.id) ? warning.message : `${warning.id}: ${warning.message}`}));
    slot.hidden = false;
  }
  renderComparison(answer.page.comparison, answer.page.footnotes);
  const stamp = answer.page.stamp;
  $('stamp').hidden = !stamp;
  $('stamp').textContent = stamp ? `${stamp.japanese} ${stamp.english}` : '';
  $('sheet-heading').textContent = answer.page.heading || '';
  renderSheet($('sheet'), answer.sheet);
  renderTransmitter(answer.page.transmitter);
  setCaseDownloads(true);
}

function setCaseDownloads(sized) {
  for (const id of ['download-prn', 'download-pdf', 'print-sheet']) $(id).disabled = !sized;
}

// The status line under the form; the form's data-state says the same to a script
// (typing, sizing, sized, error, unreachable).
function setStatus(state, ja, en) {
  $('form-status').replaceChildren(...bilingual(ja, en));
  $('case-form').dataset.state = state;
}

function scheduleSize() {
  clearTimeout(form.timer);
  form.timer = setTimeout(sizeNow, DEBOUNCE_MS);
  setStatus('typing', '入力中…', 'typing…');
}

async function sizeNow() {
  const sequence = ++form.sequence;
  if (form.controller) form.controller.abort();
  form.controller = new AbortController();
  const body = caseOfForm();
  setStatus('sizing', '計算中…', 'sizing…');
  try {
    const response = await fetch('/api/v1/size', {
      method: 'POST', headers: {'Content-Type': 'application/json'},
      body: JSON.stringify(body), signal: form.controller.signal});
    if (sequence !== form.sequence) return;
    if (response.ok) {
      const answer = await response.json();
      if (sequence !== form.sequence) return;
      form.lastCase = body;
      showAnswer(answer);
      setStatus('sized', '計算しました', 'sized');
    } else {
      const error = await errorOf(response);
      if (sequence !== form.sequence) return;
      form.lastCase = null;
      showCaseError(error);
      setStatus('error', '入力を確かめて下さい', 'check the input');
    }
  } catch (e) {
    if (e.name === 'AbortError') return;
    setStatus('unreachable', 'サーバーに届きません', 'the server cannot be reached: ' + e.message);
  }
}

// The case as a one-row CSV that `orifice batch` reads back: the keys as the header.
function caseCsv(object) {
  const cell = (text) => /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
  const keys = Object.keys(object);
  return keys.map(cell).join(',') + '\r\n' + keys.map((k) => cell(String(object[k]))).join(',') + '\r\n';
}

async function postCase(path, object) {
  const response = await fetch(path, {method: 'POST', headers: {'Content-Type': 'application/json'},
                                      body: JSON.stringify(object)});
  if (!response.ok) throw new Error((await errorOf(response)).message);
  return response.blob();
}

async function caseDownload(kind) {
  const object = caseOfForm();
  const tag = object.tag;
  try {
    if (kind === 'csv') save(new Blob([caseCsv(object)], {type: 'text/csv'}), fileName(tag, '.csv'));
    else if (kind === 'json') save(new Blob([JSON.stringify([object], null, 2) + '\n'], {type: 'application/json'}), fileName(tag, '.json'));
    else if (kind === 'prn') save(await postCase('/api/v1/sheets', object), fileName(tag, '.prn'));
    else if (kind === 'pdf') save(await postCase('/api/v1/pdf', object), fileName(tag, '.pdf'));
  } catch (e) {
    showCaseError({field: null, message: e.message});
  }
}

// ---- The case file tab.

const COLUMNS = [
  {key: 'line', ja: '行', en: 'line', numeric: true},
  {key: 'tag', ja: 'TAG', en: 'tag'},
  {key: 'status', ja: '状態', en: 'status'},
  {key: 'solved', ja: '求めた量', en: 'solved'},
  {key: 'd20', ja: '絞り径', en: 'd20 mm', numeric: true},
  {key: 'BETA', ja: 'β', en: 'BETA', numeric: true},
  {key: 'C', ja: 'C', en: 'C', numeric: true},
  {key: 'q_max', ja: '最大流量', en: 'q_max', numeric: true},
  {key: 'dp', ja: '差圧', en: 'dp mmH2O', numeric: true},
  {key: 'warning_count', ja: '警告', en: 'warnings', numeric: true},
  {key: 'note', ja: '警告・エラー', en: 'warnings, error'},
];

const index = {
  bytes: null,       // the file, as uploaded
  type: '',          // its Content-Type
  rows: [],          // one a record: the fields the table shows
  order: null,       // the rows in the table's order (null: as read)
  sortKey: null,
  sortDown: false,
  page: 0,
  drawPending: false,
  controller: null,
};

function rowOf(result) {
  const warnings = result.warnings || [];
  return {
    line: result.line, tag: result.tag || '', status: result.status, solved: result.solved || '',
    d20: result.d20, BETA: result.BETA, C: result.C, q_max: result.q_max, dp: result.dp,
    warning_count: warnings.length,
    note: result.status === 'ok' ? warnings.map((w) => w.message.startsWith(w.id) ? w.message : `${w.id}: ${w.message}`).join('; ') : result.error,
  };
}

function typeOfFile(file) {
  const name = file.name.toLowerCase();
  let type = 'text/csv';
  if (name.endsWith('.json')) type = 'application/json';
  if (name.endsWith('.jsonl') || name.endsWith('.ndjson')) type = 'application/x-ndjson';
  const charset = $('index-encoding').value;
  return charset ? `${type}; charset=${charset}` : type;
}

function buildIndexHead() {
  const row = document.querySelector('#index-table thead tr');
  row.replaceChildren();
  for (const column of COLUMNS) {
    const button = element('button', {type: 'button', 'data-key': column.key}, ...bilingual(column.ja, column.en));
    button.addEventListener('click', () => sortBy(column.key));
    row.append(element('th', {scope: 'col', 'aria-sort': 'none', class: column.numeric ? 'numeric' : ''}, button));
  }
}

function sortBy(key) {
  index.sortDown = index.sortKey === key ? !index.sortDown : false;
  index.sortKey = key;
  const numeric = COLUMNS.find((c) => c.key === key).numeric;
  const sign = index.sortDown ? -1 : 1;
  const value = (row) => row[key];
  index.order = index.rows.slice().sort((a, b) => {
    const x = value(a), y = value(b);
    if (x === y) return a.line - b.line;
    if (x === null || x === undefined) return 1;   // blanks last either way
    if (y === null || y === undefined) return -1;
    return sign * (numeric ? x - y : String(x).localeCompare(String(y), 'ja'));
  });
  for (const th of document.querySelectorAll('#index-table thead th')) {
    const own = th.firstChild.dataset.key === key;
    th.setAttribute('aria-sort', own ? (index.sortDown ? 'descending' : 'ascending') : 'none');
  }
  index.page = 0;
  drawIndex();
}

function pageCount() { return Math.max(1, Math.ceil(index.rows.length / ROWS_PER_PAGE)); }

// Draws the page of the table in view: one page of rows, whatever the length of the file.
function drawIndex() {
  index.drawPending = false;
  const rows = index.order || index.rows;
  const first = index.page * ROWS_PER_PAGE;
  const body = document.querySelector('#index-table tbody');
  body.replaceChildren();
  for (const row of rows.slice(first, first + ROWS_PER_PAGE)) {
    const tr = element('tr', {class: row.status === 'ok' ? '' : 'failed'});
    for (const column of COLUMNS) {
      tr.append(element('td', {class: column.numeric ? 'numeric' : '', text: column.key === 'note' ? row.note : shown(row[column.key])}));
    }
    body.append(tr);
  }
  const pages = pageCount();
  $('page-place').textContent = `${index.page + 1} / ${pages}`;
  $('page-first').disabled = $('page-previous').disabled = index.page === 0;
  $('page-next').disabled = $('page-last').disabled = index.page >= pages - 1;
}

function requestDraw() {
  if (index.drawPending) return;
  index.drawPending = true;
  requestAnimationFrame(drawIndex);
}

function indexStatus(done) {
  const failed = index.rows.filter((r) => r.status !== 'ok').length;
  const text = `${index.rows.length} 件 cases` + (failed ? `, ${failed} 件エラー failed` : '') + (done ? '' : ' …');
  $('index-status').textContent = text;
  $('index-status').dataset.done = done ? 'yes' : 'no';
}

async function sizeIndex(file) {
  if (index.controller) index.controller.abort();
  index.controller = new AbortController();
  index.bytes = await file.arrayBuffer();
  index.type = typeOfFile(file);
  index.name = file.name.replace(/\.[^.]*$/, '');
  index.rows = [];
  index.order = null;
  index.sortKey = null;
  index.page = 0;
  for (const th of document.querySelectorAll('#index-table thead th')) th.setAttribute('aria-sort', 'none');
  $('index-error').hidden = true;
  for (const id of ['index-csv', 'index-json', 'index-prn', 'index-pdf']) $(id).disabled = true;
  indexStatus(false);
  drawIndex();
  try {
    const response = await fetch('/api/v1/batch', {method: 'POST', headers: {'Content-Type': index.type},
                                                    body: index.bytes, signal: index.controller.signal});
    if (!response.ok) {
      const error = await errorOf(response);
      $('index-error').textContent = (error.line ? `${file.name}:${error.line}: ` : '') + error.message;
      $('index-error').hidden = false;
      indexStatus(true);
      return;
    }
    // JSON Lines as they come: one row a line, the table drawn once a frame at most.
    const reader = response.body.getReader();
    const decoder = new TextDecoder();
    let pending = '';
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      pending += decoder.decode(value, {stream: true});
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) if (line) index.rows.push(rowOf(JSON.parse(line)));
      indexStatus(false);
      requestDraw();
    }
    if (pending.trim()) index.rows.push(rowOf(JSON.parse(pending)));
    indexStatus(true);
    requestDraw();
    for (const id of ['index-csv', 'index-json', 'index-prn']) $(id).disabled = false;
    $('index-pdf').disabled = !form.pdf || !index.rows.some((r) => r.status === 'ok');
  } catch (e) {
    if (e.name === 'AbortError') return;
    $('index-error').textContent = e.message;
    $('index-error').hidden = false;
  }
}

async function indexDownload(path, ending, parameters = '') {
  try {
    const response = await fetch(path + parameters, {method: 'POST', headers: {'Content-Type': index.type}, body: index.bytes});
    if (!response.ok) throw new Error((await errorOf(response)).message);
    save(await response.blob(), fileName(index.name, ending));
  } catch (e) {
    $('index-error').textContent = e.message;
    $('index-error').hidden = false;
  }
}

function titleParameters() {
  const pairs = [];
  for (const input of document.querySelectorAll('[data-parameter]')) {
    if (input.value.trim()) pairs.push(encodeURIComponent(input.dataset.parameter) + '=' + encodeURIComponent(input.value.trim()));
  }
  return pairs.length ? '?' + pairs.join('&') : '';
}

// ---- Tabs: arrow keys move between them, as a tab list does.

function selectTab(tab) {
  for (const other of document.querySelectorAll('[role="tab"]')) {
    const selected = other === tab;
    other.setAttribute('aria-selected', String(selected));
    other.tabIndex = selected ? 0 : -1;
    $(other.getAttribute('aria-controls')).hidden = !selected;
  }
  document.body.classList.toggle('index-shown', tab.id === 'tab-index');
}

function wireTabs() {
  const tabs = Array.from(document.querySelectorAll('[role="tab"]'));
  for (const tab of tabs) {
    tab.addEventListener('click', () => selectTab(tab));
    tab.addEventListener('keydown', (event) => {
      const at = tabs.indexOf(tab);
      let next = null;
      if (event.key === 'ArrowRight') next = tabs[(at + 1) % tabs.length];
      if (event.key === 'ArrowLeft') next = tabs[(at + tabs.length - 1) % tabs.length];
      if (event.key === 'Home') next = tabs[0];
      if (event.key === 'End') next = tabs[tabs.length - 1];
      if (next) { event.preventDefault(); selectTab(next); next.focus(); }
    });
  }
}

// ---- Start: the columns and materials from the server, the example case sized at once.

async function start() {
  wireTabs();
  buildIndexHead();
  drawIndex();
  try {
    const [template, materials, info] = await Promise.all([
      getJson('/api/v1/template'), getJson('/api/v1/materials'), getJson('/api/v1/info')]);
    for (const column of template.columns) form.columns.set(column.name, column);
    form.materials = materials.materials;
    form.pdf = info.pdf;
  } catch (e) {
    $('form-status').textContent = 'サーバーに届きません the server cannot be reached: ' + e.message;
    return;
  }
  buildForm();
  fillExample();
  updateSolve();
  $('no-pdf').hidden = form.pdf;
  $('download-pdf').hidden = !form.pdf;
  $('index-pdf').hidden = !form.pdf;
  const place = $('case-form');
  place.addEventListener('input', (event) => {
    if (event.target.id === 'f-solve' || event.target.id === 'f-flow_unit') updateSolve();
    scheduleSize();
  });
  place.addEventListener('change', (event) => {
    if (event.target.tagName === 'SELECT') { updateSolve(); scheduleSize(); }
  });
  place.addEventListener('submit', (event) => { event.preventDefault(); sizeNow(); });
  $('download-prn').addEventListener('click', () => caseDownload('prn'));
  $('download-pdf').addEventListener('click', () => caseDownload('pdf'));
  $('download-csv').addEventListener('click', () => caseDownload('csv'));
  $('download-json').addEventListener('click', () => caseDownload('json'));
  $('print-sheet').addEventListener('click', () => window.print());
  $('index-file').addEventListener('change', (event) => { if (event.target.files.length) sizeIndex(event.target.files[0]); });
  $('index-encoding').addEventListener('change', () => { const f = $('index-file').files; if (f.length) sizeIndex(f[0]); });
  $('index-csv').addEventListener('click', () => indexDownload('/api/v1/batch', '-results.csv', '?format=csv'));
  $('index-json').addEventListener('click', () => indexDownload('/api/v1/batch', '-results.json', '?format=json'));
  $('index-prn').addEventListener('click', () => indexDownload('/api/v1/sheets', '.prn'));
  $('index-pdf').addEventListener('click', () => indexDownload('/api/v1/pdf', '.pdf', titleParameters()));
  $('page-first').addEventListener('click', () => { index.page = 0; drawIndex(); });
  $('page-previous').addEventListener('click', () => { index.page = Math.max(0, index.page - 1); drawIndex(); });
  $('page-next').addEventListener('click', () => { index.page = Math.min(pageCount() - 1, index.page + 1); drawIndex(); });
  $('page-last').addEventListener('click', () => { index.page = pageCount() - 1; drawIndex(); });
  sizeNow();
}

document.addEventListener('DOMContentLoaded', start);
