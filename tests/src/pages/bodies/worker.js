"use strict";
importScripts("table.js");
onmessage = async event => postMessage(await runTable(event.data, true));
