// The page of meldon-web: gathers a study's request from the form, posts it
// to /api/<study>?format=all and shows the documents that come back: the
// chart, the table with its notes, and the files to download. Every text
// that comes from a user or from the server is set as text, never as markup.
"use strict";

const $ = (id) => document.getElementById(id);

// An element with attributes and children (strings become text nodes).
function el(tag, attrs, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
  for (const c of children) e.append(c);
  return e;
}

const studies = ["curve", "temperature", "margin", "profile", "inhibitor"];
let current = "curve";
const urls = [];  // object URLs of the last results, released before the next

// ------------------------------------------------------------ the gas table

function addComponent(name, amount) {
  const body = $("components").tBodies[0];
  const n = body.rows.length + 1;
  const nameInput = el("input", {list: "component-names", "aria-label": "Component " + n, spellcheck: "false",
                                 class: "component-name"});
  nameInput.value = name || "";
  const amountInput = el("input", {"aria-label": "Amount of component " + n, inputmode: "decimal",
                                   class: "component-amount"});
  amountInput.value = amount || "";
  const remove = el("button", {type: "button", "aria-label": "Remove component " + n}, "\u00d7");
  const row = el("tr", {}, el("td", {}, nameInput), el("td", {}, amountInput), el("td", {}, remove));
  remove.addEventListener("click", () => {
    row.remove();
    const first = body.querySelector("input");
    if (first) first.focus(); else $("add-component").focus();
  });
  body.append(row);
  return nameInput;
}

// "methane=0.9,ethane=0.07": the rows as meldon-batch's --feed takes them.
function feedOfRows() {
  const percent = $("amount-basis").value === "percent";
  const items = [];
  for (const row of $("components").tBodies[0].rows) {
    const name = row.querySelector(".component-name").value.trim();
    let amount = row.querySelector(".component-amount").value.trim();
    if (name === "" && amount === "") continue;
    if (percent && amount !== "" && !amount.endsWith("%")) amount += "%";
    items.push(name + "=" + amount);
  }
  return items.join(",");
}

function gasSource() {
  return document.querySelector("input[name=gas-source]:checked").value;
}

function showGasSource() {
  const s = gasSource();
  $("gas-editor").hidden = s !== "editor";
  $("gas-list").hidden = s !== "list";
  $("gas-file").hidden = s !== "file";
}

// Files chosen, read as text when chosen: by input id, {name, text}.
const files = {};

function readFile(input, then) {
  input.addEventListener("change", () => {
    const f = input.files[0];
    if (!f) return;
    const reader = new FileReader();
    reader.onload = () => {
      files[input.id] = {name: f.name, text: String(reader.result)};
      if (then) then(files[input.id]);
    };
    reader.readAsText(f);
  });
}

// ------------------------------------------------------------ the tabs

function selectTab(study, focus) {
  current = study;
  for (const s of studies) {
    const tab = $("tab-" + s);
    const on = s === study;
    tab.setAttribute("aria-selected", on ? "true" : "false");
    tab.tabIndex = on ? 0 : -1;
    $("panel-" + s).hidden = !on;
  }
  if (focus) $("tab-" + study).focus();
  $("methanol").disabled = study === "inhibitor";
}

function tabKeys(e) {
  const i = studies.indexOf(current);
  let next = null;
  if (e.key === "ArrowRight") next = studies[(i + 1) % studies.length];
  if (e.key === "ArrowLeft") next = studies[(i + studies.length - 1) % studies.length];
  if (e.key === "Home") next = studies[0];
  if (e.key === "End") next = studies[studies.length - 1];
  if (next) {
    e.preventDefault();
    selectTab(next, true);
  }
}

function modeOf(study) {
  const r = document.querySelector("input[name=" + study + "-mode]:checked");
  return r ? r.value : null;
}

function showModes(study) {
  const mode = modeOf(study);
  for (const part of $("panel-" + study).querySelectorAll("[data-mode]")) part.hidden = part.dataset.mode !== mode;
}

// ------------------------------------------------------------ the request

function request(study) {
  const r = {};
  const source = gasSource();
  if (source === "editor") {
    r.feed = feedOfRows();
  } else if (source === "list") {
    r.feed_file = {name: "the composition list", text: $("feed-list").value};
  } else {
    r.feed_file = files["feed-file"] || {name: "the file", text: ""};
  }
  r.temperature_unit = $("temperature-unit").value;
  r.pressure_unit = $("pressure-unit").value;
  // The amount goes under the chosen agent's member (methanol, meg or
  // ethanol); the inhibitor study takes the agent whose dose it finds.
  const agent = $("agent").value;
  if (study === "inhibitor") {
    if (agent !== "methanol") r.agent = agent;
  } else if ($("methanol").value.trim() !== "") {
    r[agent] = $("methanol").value.trim();
  }
  if ($("salt").value.trim() !== "") r.salt = $("salt").value.trim();
  if ($("salts").value.trim() !== "") {
    r.salts = $("salts").value.trim();
    r.basis = $("basis").value;
  }
  const panel = $("panel-" + study);
  const mode = modeOf(study);
  for (const input of panel.querySelectorAll("[data-member]")) {
    const part = input.closest("[data-mode]");
    if (part && part.dataset.mode !== mode) continue;
    const member = input.dataset.member;
    r[member] = input.dataset.file ? {name: input.dataset.file, text: input.value} : input.value;
  }
  return r;
}

// ------------------------------------------------------------ errors

function clearErrors() {
  for (const e of document.querySelectorAll(".error")) e.textContent = "";
  for (const e of document.querySelectorAll("[aria-invalid]")) e.removeAttribute("aria-invalid");
  $("problem-notes").replaceChildren();
}

// The field of a request member, and the element its message goes to.
function fieldOf(study, member) {
  if (member === "feed" || member === "feed_file") {
    const source = gasSource();
    const input = source === "list" ? $("feed-list") : source === "file" ? $("feed-file")
                                                     : $("components").querySelector("input");
    return {input: input, error: $("error-feed")};
  }
  // The organic inhibitor's amount has one field whatever the agent.
  if (member === "meg" || member === "ethanol" || member === "agent") member = "methanol";
  const own = $("error-" + study + "-" + member);
  if (own) return {input: $(study + "-" + member), error: own};
  const common = $("error-" + member);
  if (common) return {input: $(member.replace("_", "-")), error: common};
  return null;
}

// Marks the row of the gas table that a --feed message quotes.
function markRow(message) {
  for (const row of $("components").tBodies[0].rows) {
    const name = row.querySelector(".component-name");
    const amount = row.querySelector(".component-amount");
    const n = name.value.trim(), a = amount.value.trim();
    if (a !== "" && (message.includes("'" + a + "'") || message.includes("'" + a + "%'") ||
                     (n !== "" && (message.includes("component " + n + ")") || message.includes("of " + n + " "))))) {
      amount.setAttribute("aria-invalid", "true");
      return amount;
    }
    if (n !== "" && message.includes("'" + n + "'")) {
      name.setAttribute("aria-invalid", "true");
      return name;
    }
  }
  return null;
}

function showError(study, member, message) {
  const field = member ? fieldOf(study, member) : null;
  if (!field) {
    status(message, true);
    return;
  }
  // The field says which option the message is about.
  const prefix = "--" + member.replace(/_/g, "-") + ": ";
  field.error.textContent = message.startsWith(prefix) ? message.slice(prefix.length) : message;
  let focus = field.input;
  if (member === "feed" && gasSource() === "editor") focus = markRow(message) || focus;
  if (focus) {
    focus.setAttribute("aria-invalid", "true");
    focus.focus();
  }
  status("Not computed: see the message beside the field.", true);
}

function status(text, bad) {
  $("status").textContent = text;
  $("status").classList.toggle("bad", !!bad);
}

// ------------------------------------------------------------ the results

function download(id, text, type, name) {
  const url = URL.createObjectURL(new Blob([text], {type: type}));
  urls.push(url);
  const a = $(id);
  a.href = url;
  a.download = name;
  a.hidden = false;
}

function cellText(v) {
  if (v === null || v === undefined) return "";
  if (typeof v === "boolean") return v ? "yes" : "no";
  return String(v);
}

// At most this many rows are laid out; the files hold them all.
const kShownRows = 2000;

function showTable(doc) {
  const marks = {};
  for (const n of doc.notes) marks[n.code] = n;
  const head = el("tr");
  for (const c of doc.columns) head.append(el("th", {scope: "col"}, c));
  $("table").tHead.replaceChildren(head);
  const body = document.createDocumentFragment();
  const rows = doc.rows.slice(0, kShownRows);
  for (const row of rows) {
    const tr = el("tr");
    for (const c of doc.columns) {
      const v = row[c];
      if (c === "notes" && Array.isArray(v)) {
        const td = el("td", {class: "marks"});
        for (const code of v) {
          const n = marks[code];
          td.append(el("a", {href: "#note-" + code, title: n ? n.text : code}, n ? String(n.mark) : code), " ");
        }
        tr.append(td);
      } else {
        tr.append(el("td", typeof v === "number" ? {class: "number"} : {}, cellText(v)));
      }
    }
    body.append(tr);
  }
  $("table").tBodies[0].replaceChildren(body);
  $("table-note").textContent = doc.rows.length > kShownRows
    ? "The first " + kShownRows + " of " + doc.rows.length + " rows are shown; the CSV and JSON files hold them all."
    : "";
  const notes = $("notes");
  notes.replaceChildren();
  for (const n of doc.notes) {
    notes.append(el("li", {id: "note-" + n.code}, el("strong", {}, "Note " + n.mark + ":"), " " + n.text));
  }
}

function showSummary(doc) {
  const dl = $("summary");
  dl.replaceChildren();
  const add = (term, text) => dl.append(el("dt", {}, term), el("dd", {}, text));
  add("Feed", doc.feed.description + (doc.feed.normalised ? " (normalised)" : ""));
  add("Inhibitor", doc.inhibitor.description);
  add("Units", "temperature " + doc.units.temperature + ", pressure " + doc.units.pressure +
      " (" + doc.units.pressure_basis + ")");
  if (Array.isArray(doc.ice_points)) {
    for (const p of doc.ice_points) {
      const key = Object.keys(p).find((k) => k !== "curve");
      add("Ice point, " + p.curve, p[key] === null ? "below the data range" : p[key] + " " + doc.units.temperature);
    }
  }
  for (const key of Object.keys(doc)) {
    if (key.startsWith("ice_point_")) {
      add("Ice point", doc[key] === null ? "below the data range" : doc[key] + " " + doc.units.temperature);
    }
  }
  if ("entry" in doc) {
    const e = doc.entry;
    const name = doc.position_column;
    let text = "no point of the profile lies in the hydrate region";
    if (e) {
      text = "first point inside: " + name + " " + e[name];
      if (e.starts_inside) text += " (the profile starts inside)";
      else if (e.interpolated !== null && e.interpolated !== undefined) text += ", entering at about " + name + " " + e.interpolated;
    }
    add("Hydrate region", text);
  }
}

function showResults(study, bundle) {
  while (urls.length) URL.revokeObjectURL(urls.pop());
  const doc = JSON.parse(bundle.json);
  $("results").hidden = false;
  showSummary(doc);
  const chart = $("chart");
  if (bundle.svg) {
    const url = URL.createObjectURL(new Blob([bundle.svg], {type: "image/svg+xml"}));
    urls.push(url);
    chart.src = url;
    const title = /<title>([^<]*)<\/title>/.exec(bundle.svg);
    chart.alt = "Chart: " + (title ? title[1] : study);
    $("chart-box").hidden = false;
    download("download-svg", bundle.svg, "image/svg+xml", "meldon-" + study + ".svg");
  } else {
    chart.removeAttribute("src");
    $("chart-box").hidden = true;
    $("download-svg").hidden = true;
  }
  download("download-csv", bundle.csv, "text/csv", "meldon-" + study + ".csv");
  download("download-json", bundle.json, "application/json", "meldon-" + study + ".json");
  showTable(doc);
  for (const n of bundle.notes) $("problem-notes").append(el("li", {}, "Note: " + n));
  const missing = bundle.exit_status !== 0 ? "; some points have no result (see the table)" : "";
  status("Computed " + doc.rows.length + " row" + (doc.rows.length === 1 ? "" : "s") + missing + ".", false);
}

async function compute(e) {
  if (e) e.preventDefault();
  const study = current;
  clearErrors();
  status("Computing\u2026", false);
  $("compute").disabled = true;
  try {
    const response = await fetch("/api/" + study + "?format=all", {
      method: "POST",
      headers: {"Content-Type": "application/json"},
      body: JSON.stringify(request(study)),
    });
    const answer = await response.json().catch(() => null);
    if (!response.ok) {
      const message = answer && answer.error ? answer.error : "the server answered " + response.status;
      const retry = response.headers.get("Retry-After");
      showError(study, answer ? answer.member : null, message + (retry ? " (retry in " + retry + " s)" : ""));
      return;
    }
    showResults(study, answer);
  } catch (err) {
    status("The server could not be reached: " + err.message, true);
  } finally {
    $("compute").disabled = false;
  }
}

// ------------------------------------------------------------ start

async function start() {
  for (const [name, amount] of [["methane", "0.9"], ["ethane", "0.07"], ["propane", "0.03"]]) addComponent(name, amount);
  $("add-component").addEventListener("click", () => addComponent("", "").focus());
  for (const r of document.querySelectorAll("input[name=gas-source]")) r.addEventListener("change", showGasSource);
  readFile($("feed-file"));
  readFile($("profile-file"), (f) => { $("profile-profile").value = f.text; });
  for (const s of studies) {
    $("tab-" + s).addEventListener("click", () => selectTab(s, false));
    $("tab-" + s).addEventListener("keydown", tabKeys);
    for (const r of document.querySelectorAll("input[name=" + s + "-mode]")) r.addEventListener("change", () => showModes(s));
  }
  $("study").addEventListener("submit", compute);
  selectTab("curve", false);
  // The names the server takes, from the server.
  try {
    const api = await (await fetch("/api")).json();
    const list = $("component-names");
    for (const c of api.components) list.append(el("option", {value: c}));
    $("salt-names").textContent = api.salts.join(", ");
    $("version").textContent = api.version || "";
  } catch (err) {
    // The form works without the suggestions.
  }
}

start();
