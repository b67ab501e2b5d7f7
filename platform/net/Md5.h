#pragma once
// MD5 digests, as the avatar cache names its files.
#include <string>
#include <string_view>

namespace net {

/// MD5 of the bytes as 32 upper-case hex digits (hash a text through its UTF-8 bytes).
std::string Md5Hex(std::string_view bytes);

}  // namespace net
