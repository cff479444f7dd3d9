#include "swf/movie/tag_loaders.h"

#include "swf/base/hash.h"
#include "swf/base/vqswf_log.h"

namespace vqswf
{

namespace
{
hash<int, loader_function>& loaders()
{
	static hash<int, loader_function> s_tag_loaders;
	return s_tag_loaders;
}
} // namespace

void register_tag_loader(int tag_type, loader_function loader) { loaders().add(tag_type, loader); }

bool get_tag_loader(int tag_type, loader_function* out)
{
	loader_function found = nullptr;
	if (!loaders().get(tag_type, &found))
		return false;
	if (out)
		*out = found;
	return true;
}

bool is_tag_loaders_initialized()
{
	loaders().reserve(96);
	return loaders().size() > 0;
}

void clears_tag_loaders() { loaders().clear(); }

void run_tag_loader(stream* input, int tag_type, movie_definition_sub* m)
{
	loader_function loader = nullptr;
	if (get_tag_loader(tag_type, &loader))
		loader(input, tag_type, m);
	else
		log_msg("*** no tag loader for type %d\n", tag_type);
}

} // namespace vqswf
