"use strict";
// Every test page's way to tell its test what it found: report(name, value)
// POSTs the value as JSON text to /report/<name> of the page server that
// served the page. Every page server serves this file at
// /test-support/report.js; a page loads it before its own scripts, so that a
// page that puts its own fetch in place later still reports through this one.
const reportFetch = window.fetch;

function report(name, value) {
  return reportFetch("/report/" + name, { method: "POST", body: JSON.stringify(value) });
}
