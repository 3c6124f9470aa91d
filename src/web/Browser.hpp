#pragma once
// The calls into the browser that src/web/library.js gives the page's C++ (see there).

#include <cstddef>

extern "C" {
void railyard_fetch_start(unsigned id, const char* url, std::size_t limit, long connectMs, long totalMs);
unsigned railyard_fetch_next_ended();
int railyard_fetch_outcome(unsigned id);
int railyard_fetch_status(unsigned id);
std::size_t railyard_fetch_body_size(unsigned id);
void railyard_fetch_copy_body(unsigned id, char* destination);
char* railyard_fetch_error(unsigned id); // malloc'd, the caller frees it
void railyard_fetch_forget(unsigned id);

void railyard_saved_load(const char* path);
int railyard_saved_state();
void railyard_saved_write_back();

int railyard_audio_rate();
void railyard_audio_queue(const float* samples, int count, double leadSeconds, double mostQueuedSeconds);

int railyard_online();
void railyard_open_link(const char* url);
double railyard_pixel_ratio();
void railyard_status(const char* text);
}
