// The path group's constants for the page, run in the main frame at document
// start, after the page bridge, as (this)(values), with `values` the page
// bridge's name and this system's separator and list delimiter
// (path_page_script.cpp).
(function (values) {
  "use strict";
  Object.defineProperty(window[values.internals].plugins, "path", {
    value: Object.freeze({ sep: values.sep, delimiter: values.delimiter }),
    enumerable: true
  });
})
