// The page side of the message road's texts against the table of cases the
// host's tests read too: what the page writes for each call, what it reads
// of each reply. Usage: node channel_text_behaviour.js SCRIPT TABLE
"use strict";
const assert = require("assert");
const fs = require("fs");

const channelText = eval(fs.readFileSync(process.argv[2], "utf8"))();
const table = JSON.parse(fs.readFileSync(process.argv[3], "utf8"));

let written = 0;
for (const { case: name, page, text } of table.calls) {
  if (!page) continue;  // a text only the host meets
  const headers = page.headers === null ? null : Object.assign(Object.create(null), page.headers);
  assert.strictEqual(channelText.callText(page.callback, page.error, page.bytes, page.invokeKey, page.command, headers,
    page.body), text, name);
  assert.strictEqual(channelText.callId(text), page.callback, name);
  written++;
}
let read = 0;
for (const { case: name, text, page } of table.replies) {
  const reply = channelText.readReply(text);
  assert.deepStrictEqual(reply === null ? null : { ...reply }, page, name);
  read++;
}
assert.ok(written > 0 && read > 0, "the table holds cases of both kinds");
