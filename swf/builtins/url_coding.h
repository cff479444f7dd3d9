#ifndef VQSWF_BUILTINS_URL_CODING_H_INCLUDED
#define VQSWF_BUILTINS_URL_CODING_H_INCLUDED

namespace vqswf
{

class vq_string;

//! Whether url_encode escapes the byte (bytes from 0x80 are escaped too).
bool is_special_character(unsigned char c);
//! In place: bytes from 0x80 and the special characters become "%xx".
void url_encode(vq_string* text);
//! In place: "%xx" becomes its byte (a zero byte is dropped), "+" a space;
//! anything else stays.
void url_decode(vq_string* text);

} // namespace vqswf

#endif
