#ifndef VQSWF_IO_ZLIB_ADAPTER_H_INCLUDED
#define VQSWF_IO_ZLIB_ADAPTER_H_INCLUDED

namespace vqswf
{

class vq_file;

namespace zlib_adapter
{

//! A new file that inflates the zlib stream starting at in's position, with
//! seeks both ways; does not own in and must be destroyed before it.
vq_file* make_inflater(vq_file* in);

int inflate_read(void* dst, int bytes, void* data);
int inflate_write(const void* src, int bytes, void* data);
int inflate_seek(int position, void* data);
int inflate_seek_to_end(void* data);
int inflate_tell(const void* data);
bool inflate_get_eof(void* data);
int inflate_close(void* data);

} // namespace zlib_adapter
} // namespace vqswf

#endif
