#ifndef VQSWF_RENDER_SHAPE_CHARACTER_DEF_H_INCLUDED
#define VQSWF_RENDER_SHAPE_CHARACTER_DEF_H_INCLUDED

#include "swf/movie/character_def.h"
#include "swf/render/mesh.h"
#include "swf/render/styles.h"
#include "swf/types/vqswf_types.h"

#include <memory>
#include <vector>

namespace vqswf
{

class movie_definition_sub;

//! The few mesh sets that a shape keeps, oldest first, held in place so that
//! keeping one costs no allocation of its own.
class mesh_set_list
{
public:
	static const size_t kCapacity = 4;

	size_t size() const { return m_count; }
	std::unique_ptr<mesh_set>* begin() { return m_sets; }
	std::unique_ptr<mesh_set>* end() { return m_sets + m_count; }
	const std::unique_ptr<mesh_set>* begin() const { return m_sets; }
	const std::unique_ptr<mesh_set>* end() const { return m_sets + m_count; }
	std::unique_ptr<mesh_set>& back() { return m_sets[m_count - 1]; }
	void clear()
	{
		for (size_t i = 0; i < m_count; ++i)
			m_sets[i].reset();
		m_count = 0;
	}
	//! Appends; when full, the oldest goes first.
	void push_back(std::unique_ptr<mesh_set> ms)
	{
		if (m_count == kCapacity)
		{
			for (size_t i = 1; i < m_count; ++i)
				m_sets[i - 1] = std::move(m_sets[i]);
			--m_count;
		}
		m_sets[m_count++] = std::move(ms);
	}

private:
	std::unique_ptr<mesh_set> m_sets[kCapacity];
	size_t m_count = 0;
};

//! A shape of DefineShape 1 to 4, or a glyph: styles and paths, drawn
//! through mesh sets made at the precision that the drawing scale needs.
class shape_character_def : public character_def
{
public:
	explicit shape_character_def(player* owner);
	~shape_character_def() override;

	void get_bound(rect* bound) override { *bound = m_bound; }
	void display(character* instance) override;
	//! Even-odd inside any filled region (twips of the shape).
	bool point_test_local(float x, float y) override;
	void output_cached_data(vq_file* out, const cache_options& options) override;
	void input_cached_data(vq_file* in) override;

	//! A SHAPEWITHSTYLE after the id (bounds and styles first), or with
	//! with_style false a SHAPE (glyphs: no bounds, no styles).
	void read(stream* in, int tag_type, bool with_style, movie_definition_sub* m);

	//! Draws with the given styles in place of the shape's own.
	void display(const matrix& mat, const cxform& cx, float pixel_scale, array<fill_style>& fills,
	             const array<line_style>& lines);

	const std::vector<path>& get_paths() const { return m_paths; }
	array<fill_style>& get_fill_styles() { return m_fill_styles; }
	const array<line_style>& get_line_styles() const { return m_line_styles; }
	int get_mesh_set_count() const { return static_cast<int>(m_cached_meshes.size()); }
	//! Mesh sets this shape has made from its paths (not read from a cache).
	int get_triangulation_count() const { return m_triangulation_count; }

protected:
	//! The mesh set for a precision (twips), made when none is close enough.
	const mesh_set* get_mesh_set(float tolerance, int fill_count, int line_count);
	void clear_meshes() { m_cached_meshes.clear(); }

	rect m_bound;
	rect m_edge_bound;
	array<fill_style> m_fill_styles;
	array<line_style> m_line_styles;
	std::vector<path> m_paths;
	mesh_set_list m_cached_meshes;
	int m_triangulation_count = 0;
};

//! Reads shape records after the index sizes into paths; new styles (only
//! with with_style) are appended to the arrays. Answers false when the
//! records ran past their tag.
bool read_shape_records(stream* in, int tag_type, bool with_style, movie_definition_sub* m,
                        array<fill_style>* fills, array<line_style>* lines, std::vector<path>* paths);

//! A morph shape of DefineMorphShape 1 and 2, drawn at its instance's ratio.
class morph2_character_def : public shape_character_def
{
public:
	explicit morph2_character_def(player* owner);
	~morph2_character_def() override;

	void display(character* instance) override;
	void get_bound(rect* bound) override { *bound = m_bound_start; }

	void read(stream* in, int tag_type, bool with_style, movie_definition_sub* m);
	//! Sets the paths, styles and bounds to those at ratio 0 to 1.
	void set_ratio(float ratio);

private:
	rect m_bound_start;
	rect m_bound_end;
	array<fill_style> m_fills_start;
	array<fill_style> m_fills_end;
	array<line_style> m_lines_start;
	array<line_style> m_lines_end;
	std::vector<path> m_paths_start;
	std::vector<path> m_paths_end;
	float m_last_ratio = -1.0f;
};

} // namespace vqswf

#endif
