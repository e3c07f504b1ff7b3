// keldrim-node: fsync (the runtime's fd_sync) carried to Node's fs.fsyncSync
// on the descriptor that Node holds for the file or directory, so that a
// saved file is on disk before it takes its name and its directory after,
// as with the native program. The runtime's own fd_sync does nothing for the
// files that Node's fs reaches directly (NODERAWFS).
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS', '$ERRNO_CODES'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    if (stream.nfd === undefined || stream.tty) return 0;
    try {
      require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      return ERRNO_CODES[e.code] || {{{ cDefine('EIO') }}};
    }
  },
});
