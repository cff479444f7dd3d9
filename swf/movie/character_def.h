#ifndef VQSWF_MOVIE_CHARACTER_DEF_H_INCLUDED
#define VQSWF_MOVIE_CHARACTER_DEF_H_INCLUDED

#include "swf/script/as_object_interface.h"

namespace vqswf
{

class character;
class player;
class as_function;
class as_value;
class vq_file;
class stream;
struct rect;

//! Settings of a shape cache file being written.
struct cache_options
{
	bool m_include_font_bitmaps = true;
};

//! Base of every character definition: its id, its player and the script
//! class that may be registered for its instances.
class character_def : public as_object_interface
{
public:
	explicit character_def(player* owner);
	~character_def() override;

	bool is(int type) const override { return type == CLASS_CHARACTER_DEF; }
	virtual void display(character* instance) {}
	virtual bool point_test_local(float x, float y) { return false; }
	//! Leaves the rectangle as it is.
	virtual void get_bound(rect* bound) {}
	//! A generic display object over this definition.
	virtual character* create_character_instance(character* parent, int id);
	virtual void output_cached_data(vq_file* out, const cache_options& options) {}
	virtual void input_cached_data(vq_file* in) {}
	virtual void csm_textsetting(stream* in, int tag_type) {}
	virtual as_function* instanciate_class(character* instance) const { return nullptr; }

	int get_id() const { return m_id; }
	void set_id(int id) { m_id = id; }
	//! Null once the player is gone.
	player* get_player() const;

	//! Keeps the value's function (weakly); a value that is no function clears it.
	void set_registered_class_constructor(const as_value& constructor);
	//! Runs the registered class, or the movie's own class, on a new instance.
	void instanciate_registered_class(character* instance);

private:
	int m_id = -1;
	weak_ptr<as_function> m_registered_class_constructor;
	weak_ptr<player> m_player;
};

} // namespace vqswf

#endif
