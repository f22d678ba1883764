"use strict";
importScripts("table.js");
onmessage = async event => postMessage({ table: await runTable(event.data, true), own: await toOwnServer(true) });
