#ifndef VQSWF_MOVIE_SOUND_H_INCLUDED
#define VQSWF_MOVIE_SOUND_H_INCLUDED

#include "swf/base/array.h"
#include "swf/movie/character_def.h"
#include "swf/script/execute_tag.h"

#include <cstdint>

namespace vqswf
{

class movie_definition_sub;

//! The audio back end the player hands its sounds to; the player plays
//! nothing itself.
class sound_handler
{
public:
	// any 4-bit format of a tag is a value of the type, known or not
	enum format_type : int
	{
		FORMAT_RAW = 0,
		FORMAT_ADPCM = 1,
		FORMAT_MP3 = 2,
		FORMAT_UNCOMPRESSED = 3,
		FORMAT_NELLYMOSER = 6,
		//! 16-bit signed samples in the host's byte order.
		FORMAT_NATIVE16 = 7
	};

	virtual ~sound_handler() {}
	//! data may be null with 0 bytes, for a stream filled later; answers the id.
	virtual int create_sound(void* data, int data_bytes, int sample_count, format_type format, int sample_rate,
	                         bool stereo) = 0;
	virtual void append_sound(int sound_handle, void* data, int data_bytes) = 0;
	virtual void play_sound(int sound_handle, int loop_count) = 0;
	virtual void stop_sound(int sound_handle) = 0;
	virtual void delete_sound(int sound_handle) = 0;
	virtual bool is_open() = 0;
	//! Opens a sound file by full path; a new id, negative on failure.
	virtual int load_sound(const char* path) { return -1; }
	//! 0 to 100.
	virtual void set_volume(int sound_handle, int volume) {}
	//! The play position of a sound.
	virtual int get_position(int sound_handle) { return 0; }
};

//! The registered handler, null at start.
extern sound_handler* s_sound_handler;
void set_sound_handler(sound_handler* handler);
//! The handler when one is registered and open, else null.
sound_handler* get_sound_handler();
//! 5512, 11025, 22050 or 44100 Hz for the 2-bit rate field.
int get_sample_rate(int index);

//! A sound of DefineSound, registered with the handler.
class sound_sample : public character_def
{
public:
	sound_sample(player* owner, int sound_id);
	~sound_sample() override;
	bool is(int type) const override { return type == CLASS_SOUND_SAMPLE || character_def::is(type); }
	int get_sound_id() const { return m_sound_id; }

private:
	int m_sound_id;
};

//! StartSound: plays or stops a defined sound.
class start_sound_tag : public execute_tag
{
public:
	struct sound_envelope
	{
		uint32_t m_mark44 = 0;
		uint16_t m_level0 = 0;
		uint16_t m_level1 = 0;
	};

	//! The sound info that follows the sound id.
	void read(stream* in, int tag_type, movie_definition_sub* m, const sound_sample* sample);
	void execute(character* target) override;

	uint16_t m_handler_id = 0;
	int m_loop_count = 0;
	bool m_stop_playback = false;
	array<sound_envelope> m_envelopes;
};

void define_sound_loader(stream* in, int tag_type, movie_definition_sub* m);
void start_sound_loader(stream* in, int tag_type, movie_definition_sub* m);
void sound_stream_head_loader(stream* in, int tag_type, movie_definition_sub* m);
void sound_stream_block_loader(stream* in, int tag_type, movie_definition_sub* m);

//! Decodes sample_count ADPCM samples per channel (whose n_bits codes follow
//! the 2-bit size field already read) into data, which holds sample_count
//! (times 2 when stereo) 16-bit samples.
void adpcm_expand(int16_t* data, stream* in, int sample_count, int n_bits, bool stereo);

} // namespace vqswf

#endif
