// A zlib stream (RFC 1950) of one deflate block with the fixed Huffman codes
// and greedy LZ77 matches: a few times smaller than stored blocks on
// pictures with flat areas (icons), the same bytes on every run, and no
// library needed.
#pragma once
#include <vector>

std::vector<unsigned char> DeflateZlib(const std::vector<unsigned char> &raw);
