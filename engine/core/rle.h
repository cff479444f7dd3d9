#ifndef RUV_CORE_RLE_H_INCLUDED
#define RUV_CORE_RLE_H_INCLUDED

namespace ruv
{
namespace core
{

// A byte run-length codec. A packet opens with a control byte c: 0x00 to 0x7F
// copies the next c + 1 bytes, 0x80 to 0xFF repeats the next byte c - 127 times.
// The state lives in statics of the codec's own unit: one call at a time.

//! Decodes inSize bytes of packets into out, storing at most outSize bytes.
//! Returns the decoded length, counting bytes that did not fit; it equals outSize
//! exactly when the packets decode to exactly outSize bytes.
int rle_decode(unsigned char* in, int inSize, unsigned char* out, int outSize);

//! Codes inSize bytes into out, writing at most outSize bytes; returns the bytes written.
int rle_encode(unsigned char* in, int inSize, unsigned char* out, int outSize);

// The encoder's steps, on the codec's state.
int process_comp(unsigned char* in, int inSize, unsigned char* out, int outSize);
void process_uncomp(unsigned char b, unsigned char* out, int outSize);
void flush_outbuf(unsigned char* out, int outSize);
void put_byte(unsigned char b, unsigned char* out, int outSize);
//! The next input byte into b and 0, or at the input's end 0x454F44 (after moving
//! the look-ahead to the literal buffer).
int get_byte(unsigned char* b, unsigned char* in, int inSize, unsigned char* out, int outSize);

} // namespace core
} // namespace ruv

#endif
