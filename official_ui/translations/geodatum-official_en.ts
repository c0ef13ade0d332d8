<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>geodatum::TFilePanel</name>
    <message numerus="yes">
        <source>%Ln line(s) left out:</source>
        <translation>
            <numerusform>%Ln line left out:</numerusform>
            <numerusform>%Ln lines left out:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln feature(s) left out:</source>
        <translation>
            <numerusform>%Ln feature left out:</numerusform>
            <numerusform>%Ln features left out:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>geodatum::TMessageWords</name>
    <message numerus="yes">
        <source>%Ln point(s) by %1 (%2), accuracy %3</source>
        <translation>
            <numerusform>%Ln point by %1 (%2), accuracy %3</numerusform>
            <numerusform>%Ln points by %1 (%2), accuracy %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</source>
        <translation>
            <numerusform>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</numerusform>
            <numerusform>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln of them %1: outside the area the operation describes, accuracy not stated there</source>
        <translation>
            <numerusform>%Ln of them %1: outside the area the operation describes, accuracy not stated there</numerusform>
            <numerusform>%Ln of them %1: outside the area the operation describes, accuracy not stated there</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln point(s) by the legacy table&apos;s %1 (abridged Molodensky)</source>
        <translation>
            <numerusform>%Ln point by the legacy table&apos;s %1 (abridged Molodensky)</numerusform>
            <numerusform>%Ln points by the legacy table&apos;s %1 (abridged Molodensky)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>layer &apos;%1&apos;: %Ln vertex(es)</source>
        <translation>
            <numerusform>layer &apos;%1&apos;: %Ln vertex</numerusform>
            <numerusform>layer &apos;%1&apos;: %Ln vertices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>table &apos;%1&apos;: %Ln row(s) copied</source>
        <translation>
            <numerusform>table &apos;%1&apos;: %Ln row copied</numerusform>
            <numerusform>table &apos;%1&apos;: %Ln rows copied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>layer &apos;%1&apos;: %Ln feature id(s) -1 could not be kept (GDAL reads -1 as no id): written under new ids</source>
        <translation>
            <numerusform>layer &apos;%1&apos;: %Ln feature id -1 could not be kept (GDAL reads -1 as no id): written under new ids</numerusform>
            <numerusform>layer &apos;%1&apos;: %Ln feature ids -1 could not be kept (GDAL reads -1 as no id): written under new ids</numerusform>
        </translation>
    </message>
</context>
</TS>
