// Standard input of the page's module: a read of descriptor 0 waits, without
// blocking the page, for the next line the terminal hands over
// (Module.keldrimNextLine(deliver), deliver(Uint8Array) once a line is there;
// an empty array is the end of input). A line longer than the reader's
// buffers is handed over in pieces. Every other descriptor reads as before.
mergeInto(LibraryManager.library, {
  $keldrimStdin: { rest: null },

  fd_read__deps: ['$SYSCALLS', '$FS', '$Asyncify', '$keldrimStdin'],
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd !== 0) {
      try {
        var stream = SYSCALLS.getStreamFromFD(fd);
        var num = SYSCALLS.doReadv(stream, iov, iovcnt);
        HEAP32[pnum >> 2] = num;
        return 0;
      } catch (e) {
        if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        return e.errno;
      }
    }
    // Each read (re)enters the pause; on the resumption Asyncify answers with
    // the value handed to wakeUp, so nothing is taken twice.
    return Asyncify.handleSleep(function(wakeUp) {
      function deliver(bytes) {
        var count = 0;
        for (var i = 0; i < iovcnt && count < bytes.length; i++) {
          var ptr = HEAP32[(iov + i * 8) >> 2];
          var len = HEAP32[(iov + i * 8 + 4) >> 2];
          var n = Math.min(len, bytes.length - count);
          HEAPU8.set(bytes.subarray(count, count + n), ptr);
          count += n;
        }
        keldrimStdin.rest = count < bytes.length ? bytes.subarray(count) : null;
        HEAP32[pnum >> 2] = count;
        wakeUp(0);
      }
      if (keldrimStdin.rest) {
        deliver(keldrimStdin.rest);
      } else {
        Module['keldrimNextLine'](deliver);
      }
    });
  },
});
