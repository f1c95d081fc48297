// What the game's C++ asks of the page (linked with --js-library): each function is named
// rickshaw_page_* and declared extern "C" where it is used.
mergeInto(LibraryManager.library, {
  rickshaw_page_online: function () {
    return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0;
  },
  // Links open in a new tab with no handle back to the game's.
  rickshaw_page_open_url__proxy: "sync",
  rickshaw_page_open_url__sig: "vi",
  rickshaw_page_open_url: function (url) {
    window.open(UTF8ToString(url), "_blank", "noopener");
  },
  // Whole gigabytes, rounded by the browser; 0 when it does not say.
  rickshaw_page_device_memory_gb: function () {
    return (typeof navigator !== "undefined" && navigator.deviceMemory) || 0;
  },
  // The device behind WebGL, which WebGL itself calls "WebKit WebGL"; copies at most
  // `size` bytes with the terminator and answers the length, 0 when the browser hides it.
  rickshaw_page_gpu_name: function (buffer, size) {
    const gl = GL.currentContext && GL.currentContext.GLctx;
    const ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) || "") : "";
    if (!name) return 0;
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
  },
  rickshaw_page_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },
  rickshaw_page_game_end: function (code) {
    if (Module.onGameEnd) Module.onGameEnd(code);
  },
});
