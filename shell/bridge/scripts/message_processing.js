// How the page turns call arguments into a request body: raw bytes for an
// ArrayBuffer or a Uint8Array, JSON text for anything else.
(function (args) {
  if (args instanceof ArrayBuffer) {
    return { contentType: "application/octet-stream", bytes: new Uint8Array(args) };
  }
  if (args instanceof Uint8Array) {
    return { contentType: "application/octet-stream", bytes: args };
  }
  return { contentType: "application/json", json: args === undefined ? {} : args };
})
