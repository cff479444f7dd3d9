#ifndef VQSWF_SCRIPT_DO_ACTION_H_INCLUDED
#define VQSWF_SCRIPT_DO_ACTION_H_INCLUDED

#include "swf/script/action_buffer.h"
#include "swf/script/execute_tag.h"

namespace vqswf
{

class stream;
class movie_definition_sub;

//! The action block of a DoAction or DoInitAction tag.
class do_action : public execute_tag
{
public:
	void read(stream* in) { m_buf.read(in); }
	void execute(character* target) override;
	bool is_action_tag() const override { return true; }
	int get_action_offset() const override { return m_buf.get_action_offset(); }
	const action_buffer& get_action_buffer() const { return m_buf; }

private:
	action_buffer m_buf;
};

void do_action_loader(stream* in, int tag_type, movie_definition_sub* m);
void do_init_action_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif
