<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>API_GifLabel</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>APPButton</name>
    <message>
        <source>Terminal</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>Task Manager</source>
        <translation>任务管理器</translation>
    </message>
    <message>
        <source>Archiver</source>
        <translation>压缩工具</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>计算器</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>文件管理</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>记事本</translation>
    </message>
    <message>
        <source>VLC Player</source>
        <translation>VLC 播放器</translation>
    </message>
    <message>
        <source>Forum</source>
        <translation>论坛</translation>
    </message>
</context>
<context>
    <name>Bubble</name>
    <message>
        <source>Form</source>
        <translation>气泡</translation>
    </message>
    <message>
        <source>Review Quiz</source>
        <translation>复习测验</translation>
    </message>
    <message>
        <source>Double-click to see the large picture</source>
        <translation>双击查看大图</translation>
    </message>
</context>
<context>
    <name>BubbleMode</name>
    <message>
        <source>Lesson</source>
        <translation>上课啦</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Next class</source>
        <translation>下一课</translation>
    </message>
    <message>
        <source>It&apos;s about to clear the current content and move on to the next lesson, Whether or not to continue?</source>
        <translation>这一课学完啦！现在的内容会清空，接着学下一课，好吗？</translation>
    </message>
    <message>
        <source>Next Class</source>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Progress will be lost！Please confirm whether to proceed？</source>
        <translation>这样会丢掉学习进度哦！真的要继续吗？</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>ClassList</name>
    <message>
        <source>Lesson</source>
        <translation>课程列表</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>学习方式</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>开始学</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Verodesk, the full-screen home screen of the learning laptop: lessons, the learner&apos;s account, a launcher of the installed programs and software updates.

Environment:
  VERODESK_DATA_ROOT  folder of the courses, the learner database and the update files (default /usr/share/laptop/.user/)</source>
        <translation>Verodesk：学习电脑的全屏主页，有课程、学习者的账号、已安装程序的启动器和软件更新。

环境变量：
  VERODESK_DATA_ROOT  课程、学习者数据库和更新文件所在的文件夹（默认 /usr/share/laptop/.user/）</translation>
    </message>
</context>
<context>
    <name>Frame_PPTFullScreen</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Previous slide</source>
        <translation>上一张</translation>
    </message>
    <message>
        <source>Next slide</source>
        <translation>下一张</translation>
    </message>
</context>
<context>
    <name>Frame_UpData</name>
    <message>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下载</translation>
    </message>
</context>
<context>
    <name>Home</name>
    <message>
        <source>home</source>
        <translation>主页</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Programing</source>
        <translation>编程</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>小工具</translation>
    </message>
    <message>
        <source>Multimedia</source>
        <translation>影音</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>Python Lessons</source>
        <translation>Python 课程</translation>
    </message>
    <message>
        <source>Quorvale Lessons</source>
        <translation>Quorvale 课程</translation>
    </message>
    <message>
        <source>Please Login!</source>
        <translation>请先登录哦！</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>重设密码</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>请登录</translation>
    </message>
    <message>
        <source>Whether to close the Verodesk?</source>
        <translation>要关掉 Verodesk 吗？</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Power off</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>LoginNew</name>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Please select the question...</source>
        <translation>请选一个问题…</translation>
    </message>
    <message>
        <source>Who is your favorite star?</source>
        <translation>你最喜欢的明星是谁？</translation>
    </message>
    <message>
        <source>What is your favorite food?</source>
        <translation>你最喜欢吃什么？</translation>
    </message>
    <message>
        <source>What is your favorite book?</source>
        <translation>你最喜欢哪本书？</translation>
    </message>
    <message>
        <source>Forget Password？</source>
        <translation>忘记密码了？</translation>
    </message>
    <message>
        <source>Please enter user name</source>
        <translation>请输入用户名</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Please enter password again</source>
        <translation>请再输一次密码</translation>
    </message>
    <message>
        <source>Please select the question</source>
        <translation>请先选一个问题</translation>
    </message>
    <message>
        <source>The user doesn&apos;t exist</source>
        <translation>没有这个用户哦</translation>
    </message>
    <message>
        <source>Password Error</source>
        <translation>密码不对哦</translation>
    </message>
    <message>
        <source>Login Successfully</source>
        <translation>登录成功啦！</translation>
    </message>
    <message>
        <source>The user name already exists</source>
        <translation>这个名字有人用啦</translation>
    </message>
    <message>
        <source>Password inconsistency</source>
        <translation>两次密码不一样哦</translation>
    </message>
    <message>
        <source>Please enter answer</source>
        <translation>请输入答案</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>出错了</translation>
    </message>
    <message>
        <source>Registered Successfully</source>
        <translation>注册成功啦！</translation>
    </message>
    <message>
        <source>Please enter the answer</source>
        <translation>请输入答案</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Could not create the user in the database!</source>
        <translation>数据库创建用户失败！</translation>
    </message>
</context>
<context>
    <name>NoviceTutorial</name>
    <message>
        <source>MainWindow</source>
        <translation>新手教程</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
</context>
<context>
    <name>PicBrowser</name>
    <message>
        <source>Picture</source>
        <translation>看图片</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>放大图片</source>
        <translation>放大图片</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>缩小图片</source>
        <translation>缩小图片</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>PowerPointMode</name>
    <message>
        <source>首页</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>末页</translation>
    </message>
    <message>
        <source>First slide</source>
        <translation>第一张</translation>
    </message>
    <message>
        <source>Previous slide</source>
        <translation>上一张</translation>
    </message>
    <message>
        <source>Next slide</source>
        <translation>下一张</translation>
    </message>
    <message>
        <source>Last slide</source>
        <translation>最后一张</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
</context>
<context>
    <name>QAWindow</name>
    <message>
        <source>QA</source>
        <translation>答题</translation>
    </message>
    <message>
        <source>Q%1</source>
        <translation>第%1题</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>It&apos;s correct!</source>
        <translation>答对啦！</translation>
    </message>
    <message>
        <source>Correct Answer: %1</source>
        <translation>正确答案是：%1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>好的</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
</context>
<context>
    <name>ResetPasswd</name>
    <message>
        <source>忘记密码</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>重设密码</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重设</translation>
    </message>
</context>
<context>
    <name>SaveNotice</name>
    <message>
        <source>Progress could not be saved!</source>
        <translation>学习进度没能保存！</translation>
    </message>
</context>
<context>
    <name>SubjectSelect</name>
    <message>
        <source>Course</source>
        <translation>选课</translation>
    </message>
</context>
<context>
    <name>User_ResetPasswd</name>
    <message>
        <source>Please enter the answer</source>
        <translation>请输入答案</translation>
    </message>
    <message>
        <source>Please enter new password</source>
        <translation>请输入新密码</translation>
    </message>
    <message>
        <source>Please enter new password again</source>
        <translation>请再输一次新密码</translation>
    </message>
    <message>
        <source>The answer error</source>
        <translation>答案不对哦</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Password Inconsistency</source>
        <translation>两次密码不一样哦</translation>
    </message>
    <message>
        <source>Password could not be saved!</source>
        <translation>密码没能保存！</translation>
    </message>
    <message>
        <source>Reset Successfully</source>
        <translation>密码改好啦！</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>Window_SubjectSelect</name>
    <message>
        <source>Previous parts</source>
        <translation>上一组</translation>
    </message>
    <message>
        <source>Next parts</source>
        <translation>下一组</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>catalog</name>
    <message>
        <source>Form</source>
        <translation>课</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Waring</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>The Verodesk already running!</source>
        <translation>Verodesk 已经打开啦！</translation>
    </message>
</context>
<context>
    <name>updata</name>
    <message>
        <source>error code: jsonPath_01
please contact the official!</source>
        <translation>错误代码：jsonPath_01
请联系官方哦！</translation>
    </message>
    <message>
        <source>error code: json_02
please contact the official!</source>
        <translation>错误代码：json_02
请联系官方哦！</translation>
    </message>
    <message>
        <source>error code: json_03
please contact the official!</source>
        <translation>错误代码：json_03
请联系官方哦！</translation>
    </message>
    <message>
        <source>error code: path_04
please contact the official!</source>
        <translation>错误代码：path_04
请联系官方哦！</translation>
    </message>
    <message>
        <source>error code:md5_05
please contact the official!</source>
        <translation>错误代码：md5_05
请联系官方哦！</translation>
    </message>
    <message>
        <source>error code: zip_06
zip format error.
please contact the official!</source>
        <translation>错误代码：zip_06
压缩包格式不对。
请联系官方哦！</translation>
    </message>
    <message>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>The latest version is %1, is it updated now?</source>
        <translation>最新版本是 %1，现在更新吗？</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Currently the latest version！</source>
        <translation>已经是最新版本啦！</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>Restart the software to complete the update？</source>
        <translation>重新打开软件就能完成更新，现在重启吗？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>出错了</translation>
    </message>
</context>
</TS>
