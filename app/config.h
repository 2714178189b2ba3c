/* Settings of the program that maintainers change here rather than in the
   code that uses them. */
#ifndef VELMORA_CONFIG_H
#define VELMORA_CONFIG_H

/* The maker's home page, opened by the About box's "&My Url >>" button.
   Change the address here; it must start with "http://" or "https://",
   anything else is never handed to the shell. */
#define MAKER_URL "https://velmora.example.org/"

#endif
