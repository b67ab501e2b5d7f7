#include "platform/net/Md5.h"

// OpenSSL's direct MD5 functions, deprecated in favour of EVP: EVP's first use loads the provider
// machinery, which costs more than a millisecond on the way to the lobby (the avatar cache names
// its files by MD5), while these take microseconds. MD5 here names files; it guards nothing.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace net {

std::string Md5Hex(std::string_view bytes) {
  MD5_CTX ctx;
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5_Init(&ctx);
  MD5_Update(&ctx, bytes.data(), bytes.size());
  MD5_Final(digest, &ctx);
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * MD5_DIGEST_LENGTH);
  for (unsigned char d : digest) {
    out += hex[d >> 4];
    out += hex[d & 15];
  }
  return out;
}

}  // namespace net
