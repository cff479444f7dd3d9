#ifndef VQSWF_MOVIE_BITMAP_LOADERS_H_INCLUDED
#define VQSWF_MOVIE_BITMAP_LOADERS_H_INCLUDED

namespace ruv
{
namespace video
{
class ITexture;
}
} // namespace ruv

namespace vqswf
{

class stream;
class vq_file;
class vq_string;
class movie_definition_sub;
class bitmap_character_def;

//! Gives an engine texture to stand in for an exported bitmap, or null.
typedef ruv::video::ITexture* (*texture_loader_callback)(const char* name, int width, int height);

//! Replaces the callback; null removes it.
void register_texture_loader_callback(texture_loader_callback callback);
texture_loader_callback get_texture_loader_callback();

//! Offers an exported bitmap to the callback; a texture it gives is drawn in
//! the bitmap's place.
void substitute_bitmap_character(vq_string& name, bitmap_character_def* bitmap, movie_definition_sub* m);

//! Inflates one zlib stream from in, starting at its position, into buffer.
//! Stops at the stream's end, at end_position, when in ends, on an error or
//! when buffer is full, logging once when the stream did not end; in is left
//! just after the last byte the stream used.
void inflate_wrapper(vq_file* in, void* buffer, int size, int end_position);

void define_bits_jpeg_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_bits_jpeg2_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_bits_jpeg3_loader(stream* in, int tag_type, movie_definition_sub* m);
void jpeg_tables_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_bits_lossless_2_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_native_image_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif
