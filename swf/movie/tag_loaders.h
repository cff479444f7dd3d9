#ifndef VQSWF_MOVIE_TAG_LOADERS_H_INCLUDED
#define VQSWF_MOVIE_TAG_LOADERS_H_INCLUDED

namespace vqswf
{

class stream;
class movie_definition_sub;

//! Reads one tag's body into the definition being loaded.
typedef void (*loader_function)(stream* input, int tag_type, movie_definition_sub* m);

//! Adds an entry without looking for an earlier one for the type.
void register_tag_loader(int tag_type, loader_function loader);
//! False without an entry; otherwise stores the loader (when out is not null).
bool get_tag_loader(int tag_type, loader_function* out);
//! Reserves room for every loader, then answers whether any is registered.
bool is_tag_loaders_initialized();
//! Forgets every loader, so that the next registration starts again.
void clears_tag_loaders();

//! Hands an opened tag to its loader; a type without one is logged and left
//! for the tag loop to skip.
void run_tag_loader(stream* input, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif
