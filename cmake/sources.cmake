# Every source of the program, by folder: a file joins the build by being
# named here. The core is what the desktop, the tests and the page share; the
# desktop's window, libav and RtMidi pieces and the page's own files are
# listed apart, each where its build takes it.

# The seam itself: Platform, the running machine, text out
set(PLATFORM_BASE_SOURCES
  src/platform/machine.cpp
  src/platform/quoted_text.cpp
  src/platform/text_sink.cpp)
# The graphics library
set(PLATFORM_RASTER_SOURCES
  src/platform/raster/raster.cpp
  src/platform/raster/raster_text.cpp)
# Files: paths, whole writes, numbered files, PNG
set(PLATFORM_FILES_SOURCES
  src/platform/files/file_paths.cpp
  src/platform/files/numbered_file.cpp
  src/platform/files/pending_file.cpp
  src/platform/files/png_file.cpp)
# What the PC had: keys, code page, mouse driver and its pointer, the monitor's frame, printer port, DOS files
set(PLATFORM_PC_SOURCES
  src/platform/pc/click_hold.cpp
  src/platform/pc/cp437.cpp
  src/platform/pc/dos_files.cpp
  src/platform/pc/driver_pointer.cpp
  src/platform/pc/mouse_driver.cpp
  src/platform/pc/pc_keys.cpp
  src/platform/pc/picture_layout.cpp
  src/platform/pc/printer_port.cpp)
# The speaker to PCM, WAV and MIDI files
set(PLATFORM_AUDIO_SOURCES
  src/platform/audio/midi_writer.cpp
  src/platform/audio/speaker_filter.cpp
  src/platform/audio/speaker_sound.cpp
  src/platform/audio/wav_writer.cpp)
# Clips, whatever writes them
set(PLATFORM_MEDIA_SOURCES
  src/platform/media/clip_painter.cpp
  src/platform/media/clip_picture.cpp
  src/platform/media/video_capture.cpp)
# Live MIDI, whatever port carries it
set(PLATFORM_MIDI_SOURCES
  src/platform/midi/midi_cycle.cpp
  src/platform/midi/midi_port.cpp
  src/platform/midi/midi_schedule.cpp)
# The real-time platform over a host
set(PLATFORM_REALTIME_SOURCES
  src/platform/realtime/real_time_platform.cpp
  src/platform/realtime/speaker_time_line.cpp
  src/platform/realtime/window_keys.cpp)
# The headless machine on simulated time
set(PLATFORM_HEADLESS_SOURCES
  src/platform/headless/headless_platform.cpp
  src/platform/headless/key_script.cpp)
set(TOOLKIT_SOURCES
  src/toolkit/beep.cpp
  src/toolkit/clock.cpp
  src/toolkit/colour_names.cpp
  src/toolkit/data_folder.cpp
  src/toolkit/display.cpp
  src/toolkit/driver_registration.cpp
  src/toolkit/help_viewer.cpp
  src/toolkit/keyboard.cpp
  src/toolkit/mouse.cpp
  src/toolkit/picture_printing.cpp
  src/toolkit/print_preview.cpp
  src/toolkit/program_records.cpp
  src/toolkit/prompt_box.cpp
  src/toolkit/random.cpp
  src/toolkit/speak_cue.cpp
  src/toolkit/text_helpers.cpp
  src/toolkit/toolkit_settings.cpp)
set(GRID_SOURCES
  src/grid/grid_display.cpp
  src/grid/grid_history.cpp
  src/grid/song_grid.cpp)
set(MUSIC_SOURCES
  src/music/calibration.cpp
  src/music/flash_path.cpp
  src/music/players.cpp
  src/music/speaker_chord.cpp)
set(FILES_SOURCES
  src/files/drawing_files.cpp
  src/files/drawing_folder.cpp
  src/files/file_chooser.cpp)
set(APP_SOURCES
  src/app/closing_screen.cpp
  src/app/configuration.cpp
  src/app/demo_mode.cpp
  src/app/editor_loop.cpp
  src/app/options_menu.cpp
  src/app/platform_run.cpp
  src/app/print_command.cpp
  src/app/startup.cpp
  src/app/status_line.cpp
  src/app/tempo_keys.cpp
  src/app/title_show.cpp)
set(CORE_SOURCES
  ${PLATFORM_BASE_SOURCES}
  ${PLATFORM_RASTER_SOURCES}
  ${PLATFORM_FILES_SOURCES}
  ${PLATFORM_PC_SOURCES}
  ${PLATFORM_AUDIO_SOURCES}
  ${PLATFORM_MEDIA_SOURCES}
  ${PLATFORM_MIDI_SOURCES}
  ${PLATFORM_REALTIME_SOURCES}
  ${PLATFORM_HEADLESS_SOURCES}
  ${TOOLKIT_SOURCES}
  ${GRID_SOURCES}
  ${MUSIC_SOURCES}
  ${FILES_SOURCES}
  ${APP_SOURCES})
list(TRANSFORM CORE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)

# The desktop only: the window (the only place SDL is seen), the libav clip writer and the MIDI ports
# (our JACK client, RtMidi for the ALSA sequencer).
set(WINDOW_SOURCES
  src/platform/window/sdl_keys.cpp
  src/platform/window/sdl_screen.cpp
  src/platform/window/sdl_speaker.cpp
  src/platform/window/window_platform.cpp
  src/platform/window/x11_display.cpp)
set(LIBAV_SOURCES src/platform/media/libav_clip_writer.cpp)
set(MIDI_PORT_SOURCES src/platform/midi/jack_port.cpp src/platform/midi/rtmidi_port.cpp)
# The page only (cmake/web.cmake).
set(PAGE_SOURCES
  src/platform/page/page_bridge.cpp
  src/platform/page/page_clip_writer.cpp
  src/platform/page/stand_in_libav_clip_writer.cpp
  src/platform/page/stand_in_png_file.cpp
  src/platform/page/stand_in_wav_writer.cpp
  src/platform/page/stand_in_window.cpp
  src/platform/page/web_midi_port.cpp
  src/platform/page/web_platform.cpp)
list(TRANSFORM PAGE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
