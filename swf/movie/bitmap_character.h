#ifndef VQSWF_MOVIE_BITMAP_CHARACTER_H_INCLUDED
#define VQSWF_MOVIE_BITMAP_CHARACTER_H_INCLUDED

#include "swf/movie/character_def.h"

namespace vqswf
{

class bitmap_info;

//! A definition that is a bitmap.
class bitmap_character_def : public character_def
{
public:
	explicit bitmap_character_def(player* owner)
	    : character_def(owner)
	{
	}
	virtual bitmap_info* get_bitmap_info() = 0;
};

//! The bitmap character of every bitmap tag; its instances are generic
//! display objects.
class bitmap_character : public bitmap_character_def
{
public:
	bitmap_character(player* owner, bitmap_info* bi);
	~bitmap_character() override;

	bool is(int type) const override { return type == CLASS_BITMAP_CHARACTER || bitmap_character_def::is(type); }
	//! Draws the bitmap through the render handler, when one is registered.
	void display(character* instance) override;
	//! Edges included.
	bool point_test_local(float x, float y) override;
	//! 0 to width times 20 by 0 to height times 20.
	void get_bound(rect* bound) override;
	bitmap_info* get_bitmap_info() override;

private:
	smart_ptr<bitmap_info> m_bitmap_info;
};

} // namespace vqswf

#endif
