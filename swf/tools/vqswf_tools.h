#ifndef VQSWF_TOOLS_VQSWF_TOOLS_H_INCLUDED
#define VQSWF_TOOLS_VQSWF_TOOLS_H_INCLUDED

// The SWF copier: a movie copied tag by tag into an uncompressed one,
// optionally with its bitmaps replaced by small placeholders.

namespace vqswf
{

class vq_file;

namespace tools
{

struct process_options
{
	//! Compress the output; not supported, the output stays uncompressed.
	bool m_zip_whole_file = false;
	//! Leave out the JPEG tables and put a 2 by 1 black bitmap in place of
	//! every bitmap definition.
	bool m_strip_bitmaps = false;
};

//! Copies the movie at in's position to out's position; 0 on success, 1 on
//! failure (logged; the output is then incomplete).
int process_swf(vq_file* out, vq_file* in, const process_options& options);

//! One lossless bitmap tag of 2 by 1 black pixels with the id, at out's position.
void write_placeholder_bitmap(vq_file* out, unsigned short character_id);

} // namespace tools
} // namespace vqswf

#endif
