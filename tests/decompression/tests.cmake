# The round-trip tests and the decompression benchmark encode their bitmaps with the image
# converter's own encoders, so both build that one source of the converter.
set(HMI_COMPRESSOR_SOURCE ${CMAKE_SOURCE_DIR}/tools/imageconvert/BitmapCompressor.cpp)
if(TARGET test_decompression)
  target_sources(test_decompression PRIVATE ${HMI_COMPRESSOR_SOURCE})
  target_include_directories(test_decompression PRIVATE ${CMAKE_SOURCE_DIR}/tools)
endif()
# Benchmarks are defined after the tests: add the encoder once the whole file is read.
function(hmi_add_compressor_to_benchmark)
  if(TARGET decompression_bench)
    target_sources(decompression_bench PRIVATE ${CMAKE_SOURCE_DIR}/tools/imageconvert/BitmapCompressor.cpp)
    target_include_directories(decompression_bench PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  endif()
endfunction()
cmake_language(DEFER CALL hmi_add_compressor_to_benchmark)
# The converter test runs the image converter itself.
if(TARGET test_decompression AND TARGET imageconvert)
  add_dependencies(test_decompression imageconvert)
endif()
