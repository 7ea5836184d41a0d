resume
